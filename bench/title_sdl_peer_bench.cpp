// The title's sprites through SDL_Renderer's GLES2 backend, the peer the title frame is
// measured against: the wall's 4,116 sprites (the game's very quads, bench/title_sprites.h)
// with the portrait atlas, handed to SDL_RenderGeometry every frame and presented on a
// 1080x1920 window of SDL's offscreen video driver (EGL on Mesa), each frame waited for on
// the GPU. The game runs in the same process on the benchmark's thread and the peer on a
// thread of its own, so each context stays current where it is used, neither side pays
// for switching contexts, and both run on Mesa's one thread setting.
//
// The peer samples the atlas bilinearly, as the game does at this size (every pixel of the
// wall would pick the atlas's level 0); maxDifference, the largest difference in 1/255
// steps between the peer's picture and the game's wall drawn without its UI, says both
// draw the same. What each side sends Mesa a frame: the game its 5,488 quads (4,116
// shown, the rest blinks turned off, drawn as nothing) in 16 indexed draws, one under the
// scissor of each rectangle the logo and the buttons leave uncovered, over the rows that
// reach into it (RenderStats::drawCalls), the quads rewritten since the last frame (about
// 2.4 KB in some 15 small uploads, counted with GALLIUM_TRACE), and its UI, 45 quads in 10
// draws over the wall (its full-screen veil is taken into the wall's pass); the peer one
// unindexed draw of 24,696 vertices from client memory and no UI.
//   BM_TitleSdlPeer/withGame:0   the peer alone, real time per frame
//   BM_TitleSdlPeer/withGame:1   the peer and a whole title frame interleaved
//                                (peerMs, gameMs, gameOverPeer)
//   BM_TitleSdlPeer/withGame:2   the same with the title's UI hidden: the game's wall
//                                against the peer's, like for like
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <glm/mat4x4.hpp>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "bench/game_frames.h"
#include "bench/interleaved.h"
#include "bench/title_sprites.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/quad_indices.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace {

constexpr int cWidth = 1080;
constexpr int cHeight = 1920;

// The atlas's pixels, top row first, read back from the game's GL texture (the CPU copy is
// gone once it is uploaded).
std::vector<std::uint8_t> AtlasPixels(const tov::Texture& atlas) {
  const int width = atlas.Width(), height = atlas.Height();
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, atlas.GlHandle(), 0);
  std::vector<std::uint8_t> bottomFirst(static_cast<std::size_t>(width) * height * 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  std::vector<std::uint8_t> topFirst(bottomFirst.size());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) std::memcpy(&topFirst[y * row], &bottomFirst[(height - 1 - y) * row], row);
  return topFirst;
}

// SDL's window, renderer and atlas, made, used and torn down on one thread.
struct SdlPeer {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* atlas = nullptr;
  std::string error;

  SdlPeer(const tov::Texture& texture, const std::vector<std::uint8_t>& pixels) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("SDL_InitSubSystem: ") + SDL_GetError();
      return;
    }
    window = SDL_CreateWindow("peer", 0, 0, cWidth, cHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "opengles2") != 0) {
      error = std::string("no SDL_Renderer on GLES2: ") + SDL_GetError();
      return;
    }
    atlas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture.Width(),
                              texture.Height());
    if (!atlas || SDL_UpdateTexture(atlas, nullptr, pixels.data(), texture.Width() * 4) != 0) {
      error = std::string("the atlas as an SDL texture: ") + SDL_GetError();
      return;
    }
    SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(atlas, SDL_ScaleModeLinear);
  }
  ~SdlPeer() {
    if (atlas) SDL_DestroyTexture(atlas);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  SdlPeer(const SdlPeer&) = delete;
  SdlPeer& operator=(const SdlPeer&) = delete;
};

// The sprites in SDL's terms: window pixels from the top left, the atlas's rows top first.
void SdlGeometry(const std::vector<tovbench::SpriteVertex>& sprites, const glm::mat4& viewProjection,
                 std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
  for (const tovbench::SpriteVertex& s : sprites) {
    const glm::vec4 clip = viewProjection * glm::vec4(s.position, 1.0f);
    SDL_Vertex& v = vertices.emplace_back();
    v.position = {(clip.x / clip.w + 1.0f) * 0.5f * cWidth, (1.0f - clip.y / clip.w) * 0.5f * cHeight};
    v.color = {s.color[0], s.color[1], s.color[2], s.color[3]};
    v.tex_coord = {s.uv.x, 1.0f - s.uv.y};
  }
  for (int q = 0; q < static_cast<int>(sprites.size() / 4); ++q)
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(q * 4 + i);
}

// The peer on a thread of its own: DrawFrame asks it for one frame and waits until the GPU
// has drawn it.
class PeerThread {
 public:
  PeerThread(const tov::Texture& atlas, std::vector<std::uint8_t> pixels, std::vector<SDL_Vertex> vertices,
             std::vector<int> indices, glm::vec4 background)
      : vertices_(std::move(vertices)), indices_(std::move(indices)), background_(background) {
    thread_ = std::thread([this, &atlas, pixels = std::move(pixels)] {
      SdlPeer peer(atlas, pixels);
      error_ = peer.error;
      done_.release();
      if (!error_.empty()) return;
      for (;;) {
        request_.acquire();
        if (stop_) return;
        Draw(peer);
        done_.release();
      }
    });
    done_.acquire();  // made, or failed
  }
  ~PeerThread() {
    stop_ = true;
    request_.release();
    thread_.join();
  }
  PeerThread(const PeerThread&) = delete;
  PeerThread& operator=(const PeerThread&) = delete;

  const std::string& Error() const { return error_; }
  void DrawFrame() {
    request_.release();
    done_.acquire();
  }
  // Draws a frame and reads it back: RGBA, top row first.
  std::vector<std::uint8_t> DrawAndRead() {
    readBack_ = true;
    DrawFrame();
    readBack_ = false;
    return std::move(pixels_);
  }

 private:
  void Draw(SdlPeer& peer) {
    SDL_SetRenderDrawColor(peer.renderer, tov::ColorByte(background_.r), tov::ColorByte(background_.g),
                           tov::ColorByte(background_.b), 255);
    SDL_RenderClear(peer.renderer);
    SDL_RenderGeometry(peer.renderer, peer.atlas, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    if (readBack_) {
      pixels_.resize(static_cast<std::size_t>(cWidth) * cHeight * 4);
      SDL_RenderReadPixels(peer.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels_.data(), cWidth * 4);
    }
    SDL_RenderPresent(peer.renderer);
    glFinish();
  }

  const std::vector<SDL_Vertex> vertices_;
  const std::vector<int> indices_;
  const glm::vec4 background_;
  std::string error_;
  // Written before request_ is released, read after it is acquired (pixels_ the other way).
  bool stop_ = false;
  bool readBack_ = false;
  std::vector<std::uint8_t> pixels_;
  std::binary_semaphore request_{0};
  std::binary_semaphore done_{0};
  std::thread thread_;
};

void BM_TitleSdlPeer(benchmark::State& state) {
  tovbench::BootedGame game(state, "Title", 240, tov::SystemLanguage::English);  // as BM_TitleFrame
  if (!game.Runtime()) return;
  tov::Runtime& runtime = *game.Runtime();
  // The wall alone, as the peer draws it; the quads are taken from the frame just drawn.
  tov::GameObject* canvas = runtime.Find("Canvas");
  if (!canvas) {
    state.SkipWithError("the title has no Canvas");
    return;
  }
  canvas->SetActive(false);
  runtime.RunFrame();
  tov::Graphics::Finish();
  const std::vector<std::uint8_t> gameWall = runtime.GetRenderer()->ReadScreen();

  const tov::Texture* atlas = nullptr;
  const std::vector<tovbench::SpriteVertex> sprites = tovbench::TitleSpriteQuads(runtime, atlas);
  if (!atlas) {
    state.SkipWithError("the title drew no sprites");
    return;
  }
  const tov::Camera* camera = runtime.FindObjectOfType<tov::Camera>();
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  SdlGeometry(sprites, camera->ViewProjection(static_cast<float>(cWidth) / cHeight), vertices, indices);
  PeerThread peer(*atlas, AtlasPixels(*atlas), std::move(vertices), std::move(indices), camera->backgroundColor);
  if (!peer.Error().empty()) {
    state.SkipWithError(peer.Error().c_str());
    return;
  }
  const std::vector<std::uint8_t> peerWall = peer.DrawAndRead();
  int most = 0;
  for (std::size_t i = 0; i < gameWall.size() && i < peerWall.size(); ++i) {
    if (i % 4 != 3) most = std::max(most, std::abs(int(gameWall[i]) - int(peerWall[i])));
  }
  state.counters["maxDifference"] = benchmark::Counter(gameWall.size() == peerWall.size() ? most : 256);
  state.counters["sprites"] = benchmark::Counter(static_cast<double>(sprites.size() / 4));
  canvas->SetActive(state.range(0) != 2);
  for (int i = 0; i < 10; ++i) runtime.RunFrame();  // past the frame that lays the UI out again
  tov::Graphics::Finish();
  if (state.range(0) == 0) {
    for (auto _ : state) peer.DrawFrame();
    return;
  }
  tovbench::MeasureInterleaved(
      state, "peer", [&] { peer.DrawFrame(); },
      [&] {
        runtime.RunFrame();
        tov::Graphics::Finish();
      });
}

BENCHMARK(BM_TitleSdlPeer)->ArgName("withGame")->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TitleSdlPeer)->ArgName("withGame")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
