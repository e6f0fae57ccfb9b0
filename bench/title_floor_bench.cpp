// The title frame's floor: the title's very quads, taken from the real scene after its
// warm-up (the wall's 4,116 sprites with the portrait atlas, then the UI's quads with the
// font atlas), drawn straight onto the screen by the least a program can do: quads
// uploaded once, one draw call for the sprites, the atlas sampled bilinearly from its
// level 0 (the level every pixel of the wall picks at this size), one program per UI quad
// kind (the full-screen veil among them, which the game takes into the wall's pass
// instead), no camera image, no runtime. Each frame is waited for on the GPU, as
// BM_TitleFrame/gpu:1 is; the title frame's ratio to this is what the engine costs on top.
// The floor draws the whole wall, where the game leaves it undrawn under the logo and the
// buttons (engine/render/detail/screen_occluders.h), so the game can come in under it.
//   BM_TitleFloor/withGame:0   the floor alone, real time per frame
//   BM_TitleFloor/withGame:1   the floor and a whole title frame of the same runtime
//                              interleaved (floorMs, gameMs, gameOverFloor)
// Counters: sprites, UI quads, and the largest difference from the game's own frame in
// 1/255 steps.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <string>
#include <vector>

#include "bench/game_frames.h"
#include "bench/interleaved.h"
#include "bench/title_sprites.h"
#include "engine/hosts/headless_platform.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/gl_program.h"
#include "engine/render/graphics.h"
#include "engine/render/quad_indices.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/ui_quad.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_system.h"

namespace {

// Takes positions already in world space, so the camera's matrix is the one transform left. The
// three locations must agree with the attribute calls made for the first vertex array.
constexpr const char* cSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Writes colour with straight alpha, not multiplied in, which is why the sprites are blended with
// GL_SRC_ALPHA and the UI is not.
constexpr const char* cSpriteFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Positions are screen pixels from the top left with y down, so the y axis is flipped on the way
// to clip space: at 1080x1920, (0, 0) becomes (-1, 1) and (1080, 1920) becomes (1, -1). Both
// colours are multiplied by their alpha here, before interpolation, to suit the GL_ONE blending of
// the UI pass.
constexpr const char* cUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec2 aExtent;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aOutlineColor;
layout(location = 6) in vec2 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
out vec2 vExtent;
out vec4 vColor;
out vec4 vOutlineColor;
flat out vec2 vShape;
void main() {
  vUv = aUv;
  vLocal = aLocal;
  vExtent = aExtent;
  vColor = vec4(aColor.rgb * aColor.a, aColor.a);
  vOutlineColor = vec4(aOutlineColor.rgb * aOutlineColor.a, aOutlineColor.a);
  vShape = aShape;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Shared start of the three UI fragment programs; it carries the #version line, so it has to come
// first when the strings are joined. Shaded takes signed distances in pixels, positive inside: an
// edge through the pixel's centre (0) gives half coverage, half a pixel further in gives full
// coverage. The second distance fades from the outline colour to the fill in the same way.
constexpr const char* cUiHead = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec2 vLocal;
in vec2 vExtent;
in vec4 vColor;
in vec4 vOutlineColor;
flat in vec2 vShape;
out vec4 fragColor;
vec4 Shaded(float inside, float fillInside) {
  return mix(vOutlineColor, vColor, clamp(fillInside + 0.5, 0.0, 1.0)) * clamp(inside + 0.5, 0.0, 1.0);
}
)";

// By UiQuad::Kind: sprite, box, glyph (vShape: corner radius or field scale, outline).
constexpr const char* cUiFragments[3] = {
    R"(void main() { vec4 c = texture(uTexture, vUv); fragColor = vec4(c.rgb * c.a, c.a) * vColor; })",
    R"(void main() {
  float radius = min(vShape.x, min(vExtent.x, vExtent.y));
  vec2 q = abs(vLocal) - (vExtent - vec2(radius));
  float inside = radius - length(max(q, 0.0)) - min(max(q.x, q.y), 0.0);
  fragColor = Shaded(inside, inside - vShape.y);
})",
    R"(void main() {
  float fillInside = (texture(uTexture, vUv).r * 255.0 - 128.0) / (128.0 / 6.0) * vShape.x;
  fragColor = Shaded(fillInside + vShape.y, fillInside);
})",
};

// One corner of a UI quad, four in a row per quad. The attribute calls read it by offsetof, so a
// changed type or a new field needs a matching change there and in cUiVertex.
struct UiVertex {
  glm::vec2 position;
  glm::vec2 uv;
  // Offset from the quad's centre in pixels; with extent, half the quad's size, it lets the box
  // shader measure the distance to the rounded edge.
  glm::vec2 local;
  glm::vec2 extent;
  // Straight alpha in bytes; GL normalizes them to 0..1 and the vertex shader does the
  // multiplying.
  std::uint8_t color[4];
  std::uint8_t outlineColor[4];
  glm::vec2 shape;
};

// Neighbouring quads that share a kind and a texture, and so can go in one draw call. Both first
// and count are in quads; the draw turns them into indices.
struct UiRun {
  int kind;
  unsigned texture;
  int first;
  int count;
};

// Returns 0 when linking fails, after marking the benchmark as skipped with the linker's message,
// so the caller just has to check for 0 and leave.
unsigned Program(const char* vertex, const std::string& fragment, benchmark::State& state) {
  std::string error;
  const unsigned program = tov::LinkProgram(vertex, fragment, error);
  if (!program) state.SkipWithError(error.c_str());
  return program;
}

// Expands the quads to four corners each, in their given order, and fills runs with the draw calls
// that cover them. The order must be kept because the quads are blended over one another.
std::vector<UiVertex> UiQuads(const std::vector<tov::UiQuad>& quads, unsigned fontAtlas, std::vector<UiRun>& runs) {
  std::vector<UiVertex> vertices;
  for (const tov::UiQuad& quad : quads) {
    const glm::vec2 extent = (quad.max - quad.min) * 0.5f;
    const bool glyph = quad.kind == tov::UiQuad::Kind::Glyph;
    // sx and sy are -1 or 1 and choose the side of the centre. A quad from (100, 200) to (300,
    // 260) has extent (100, 30), so its top left corner gets local (-100, -30).
    auto corner = [&](float x, float y, float u, float v, float sx, float sy) {
      UiVertex& vertex = vertices.emplace_back();
      vertex.position = {x, y};
      vertex.uv = {u, v};
      vertex.local = {sx * extent.x, sy * extent.y};
      vertex.extent = extent;
      const glm::vec4 c = quad.color, o = quad.outlineColor;
      const std::uint8_t color[4] = {tov::ColorByte(c.r), tov::ColorByte(c.g), tov::ColorByte(c.b),
                                     tov::ColorByte(c.a)};
      const std::uint8_t outline[4] = {tov::ColorByte(o.r), tov::ColorByte(o.g), tov::ColorByte(o.b),
                                       tov::ColorByte(o.a)};
      std::copy_n(color, 4, vertex.color);
      std::copy_n(outline, 4, vertex.outlineColor);
      // The first number depends on the kind: the glyph shader scales its distance field by it,
      // the box shader takes it as the corner radius.
      vertex.shape = {glyph ? quad.fieldScale : quad.radius, quad.outline};
    };
    // The corners go around the quad from min, the order QuadIndices relies on to split it along
    // the diagonal from corner 0 to corner 2.
    corner(quad.min.x, quad.min.y, quad.uv0.x, quad.uv0.y, -1.0f, -1.0f);
    corner(quad.max.x, quad.min.y, quad.uv1.x, quad.uv0.y, 1.0f, -1.0f);
    corner(quad.max.x, quad.max.y, quad.uv1.x, quad.uv1.y, 1.0f, 1.0f);
    corner(quad.min.x, quad.max.y, quad.uv0.x, quad.uv1.y, -1.0f, 1.0f);
    const int kind = static_cast<int>(quad.kind);
    // quad.texture is read for sprites alone. Boxes sample nothing and get 0, so neighbouring
    // boxes still join into one run.
    const unsigned texture = quad.kind == tov::UiQuad::Kind::Sprite ? quad.texture->GlHandle() : glyph ? fontAtlas : 0;
    // Compares with the last run alone: joining an earlier one would change the drawing order.
    // Box, glyph, glyph, box gives three runs with counts 1, 2 and 1.
    if (!runs.empty() && runs.back().kind == kind && runs.back().texture == texture) {
      ++runs.back().count;
    } else {
      // The quad's corners are already in the list, hence the -1: for the third quad, 12 / 4 - 1 =
      // 2.
      runs.push_back({kind, texture, static_cast<int>(vertices.size() / 4 - 1), 1});
    }
  }
  return vertices;
}

// Two triangles per quad over four corners: quad 1 gives 4, 5, 6, 4, 6, 7. The 32-bit type is
// relied on by the GL_UNSIGNED_INT draws and by the byte sizes and offsets computed from it.
std::vector<std::uint32_t> QuadIndices(std::size_t quads) {
  std::vector<std::uint32_t> indices;
  for (std::uint32_t q = 0; q < quads; ++q)
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + i);
  return indices;
}

void BM_TitleFloor(benchmark::State& state) {
  tovbench::BootedGame game(state, "Title", 240, tov::SystemLanguage::English);  // as BM_TitleFrame
  if (!game.Runtime()) return;
  tov::Runtime& runtime = *game.Runtime();
  tov::HeadlessPlatform& platform = game.Platform();
  // Read before the floor draws, since the floor draws into the same screen framebuffer. No game
  // frame may run between this and the collecting of the quads, or the comparison below would be
  // between two different moments.
  const std::vector<std::uint8_t> gameScreen = runtime.GetRenderer()->ReadScreen();

  const tov::Camera* camera = runtime.FindObjectOfType<tov::Camera>();
  const glm::mat4 viewProjection = camera->ViewProjection(1080.0f / 1920.0f);
  const glm::vec4 background = camera->backgroundColor;
  const tov::Texture* atlasTexture = nullptr;
  const std::vector<tovbench::SpriteVertex> sprites = tovbench::TitleSpriteQuads(runtime, atlasTexture);
  if (!atlasTexture) {
    state.SkipWithError("the title drew no sprites");
    return;
  }
  const unsigned atlas = atlasTexture->GlHandle();

  unsigned fontAtlas = 0;
  glGenTextures(1, &fontAtlas);
  glBindTexture(GL_TEXTURE_2D, fontAtlas);
  // The texture has one level, and GL's default minifying filter expects mipmaps; without this
  // line the texture would be incomplete and the glyphs would not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Rows are one byte per pixel; the default alignment of 4 would misread them at a width that is
  // not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const tov::Font* font = runtime.GetUi().LoadedFont();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, tov::Font::cAtlasSize, tov::Font::cAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
               font->AtlasPixels());
  std::vector<UiRun> runs;
  const std::vector<UiVertex> ui = UiQuads(runtime.GetUi().Quads(), fontAtlas, runs);

  const unsigned spriteProgram = Program(cSpriteVertex, cSpriteFragment, state);
  unsigned uiPrograms[3];
  // k is the value of UiQuad::Kind, and the run's kind picks the program by it later, so
  // cUiFragments must stay in the enum's order.
  for (int k = 0; k < 3; ++k) uiPrograms[k] = Program(cUiVertex, std::string(cUiHead) + cUiFragments[k], state);
  if (!spriteProgram || !uiPrograms[0] || !uiPrograms[1] || !uiPrograms[2]) return;

  // Index 0 of arrays is the sprites, 1 the UI; buffers holds a vertex and an index buffer for the
  // first, then for the second.
  unsigned arrays[2], buffers[4];
  glGenVertexArrays(2, arrays);
  glGenBuffers(4, buffers);
  // Leaves the vertex array and its vertex buffer bound for the attribute calls that must follow.
  // The array is bound first because the index buffer's binding is stored in it.
  auto upload = [&](unsigned array, unsigned vertexBuffer, unsigned indexBuffer, const void* data, std::size_t bytes,
                    std::size_t quads) {
    glBindVertexArray(array);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
    const std::vector<std::uint32_t> indices = QuadIndices(quads);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
  };
  // Describes one field of the vertex buffer bound at the time of the call, so it belongs between
  // one upload and the next. The offset is in bytes, passed as a pointer because GL's signature
  // asks for one.
  auto attribute = [](unsigned location, int size, unsigned type, bool normalized, std::size_t stride,
                      std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, type, normalized ? GL_TRUE : GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
  };
  upload(arrays[0], buffers[0], buffers[1], sprites.data(), sprites.size() * sizeof(tovbench::SpriteVertex),
         sprites.size() / 4);
  attribute(0, 3, GL_FLOAT, false, sizeof(tovbench::SpriteVertex), offsetof(tovbench::SpriteVertex, position));
  attribute(1, 2, GL_FLOAT, false, sizeof(tovbench::SpriteVertex), offsetof(tovbench::SpriteVertex, uv));
  attribute(2, 4, GL_UNSIGNED_BYTE, true, sizeof(tovbench::SpriteVertex), offsetof(tovbench::SpriteVertex, color));
  upload(arrays[1], buffers[2], buffers[3], ui.data(), ui.size() * sizeof(UiVertex), ui.size() / 4);
  attribute(0, 2, GL_FLOAT, false, sizeof(UiVertex), offsetof(UiVertex, position));
  attribute(1, 2, GL_FLOAT, false, sizeof(UiVertex), offsetof(UiVertex, uv));
  attribute(2, 2, GL_FLOAT, false, sizeof(UiVertex), offsetof(UiVertex, local));
  attribute(3, 2, GL_FLOAT, false, sizeof(UiVertex), offsetof(UiVertex, extent));
  attribute(4, 4, GL_UNSIGNED_BYTE, true, sizeof(UiVertex), offsetof(UiVertex, color));
  attribute(5, 4, GL_UNSIGNED_BYTE, true, sizeof(UiVertex), offsetof(UiVertex, outlineColor));
  attribute(6, 2, GL_FLOAT, false, sizeof(UiVertex), offsetof(UiVertex, shape));
  glBindVertexArray(0);

  // A sampler object overrides the filtering set on the texture itself. The atlas belongs to the
  // game, which goes on drawing with it when withGame is 1, so its own settings are left alone.
  // GL_LINEAR without a mipmap mode keeps sampling to the base level.
  unsigned levelZero = 0;
  glGenSamplers(1, &levelZero);
  glSamplerParameteri(levelZero, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(levelZero, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(levelZero, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(levelZero, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  // Uniforms are stored in the program and set on the one in use, so setting them once here serves
  // the later frames.
  glUseProgram(spriteProgram);
  glUniformMatrix4fv(glGetUniformLocation(spriteProgram, "uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
  glUniform1i(glGetUniformLocation(spriteProgram, "uTexture"), 0);
  for (unsigned program : uiPrograms) {
    glUseProgram(program);
    glUniform2f(glGetUniformLocation(program, "uScreen"), 1080.0f, 1920.0f);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
  }

  // Binds its framebuffer, programs, textures and blending anew on each call, because with
  // withGame:1 a game frame runs between two calls and leaves its own state behind.
  auto frame = [&] {
    glBindFramebuffer(GL_FRAMEBUFFER, platform.ScreenFramebuffer());
    glViewport(0, 0, 1080, 1920);
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    // Straight alpha for colour, but GL_ONE for the alpha channel: over the cleared alpha of 1, a
    // sprite of alpha a gives a + 1 * (1 - a) = 1, so the screen stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(spriteProgram);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glBindSampler(0, levelZero);
    glBindVertexArray(arrays[0]);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sprites.size() / 4 * 6), GL_UNSIGNED_INT, nullptr);
    // Unbound again so that the UI's textures, and the game's next frame, are not sampled with the
    // override.
    glBindSampler(0, 0);
    // The UI shaders put out colour already multiplied by alpha; blending with GL_SRC_ALPHA would
    // apply it twice and darken soft edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(arrays[1]);
    for (const UiRun& run : runs) {
      glUseProgram(uiPrograms[run.kind]);
      glBindTexture(GL_TEXTURE_2D, run.texture);
      // The offset is in bytes: a run starting at quad 2 begins at 2 * 6 * 4 = 48.
      glDrawElements(GL_TRIANGLES, run.count * 6, GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<std::uintptr_t>(run.first) * 6 * sizeof(std::uint32_t)));
    }
    glBindVertexArray(0);
    tov::Graphics::Finish();
  };
  frame();
  // The same picture as the game's frame, or this is not the title's floor.
  std::vector<std::uint8_t> floorScreen(gameScreen.size());
  // Reads the framebuffer that frame() has just left bound, so nothing may bind another in
  // between.
  glReadPixels(0, 0, 1080, 1920, GL_RGBA, GL_UNSIGNED_BYTE, floorScreen.data());
  int most = 0;
  for (std::size_t row = 0; row < 1920; ++row) {  // glReadPixels gives the bottom row first
    for (std::size_t i = 0; i < 1080 * 4; ++i) {
      if (i % 4 == 3) continue;
      // Floor row 0 is the bottom one and is compared with row 1919 of the game's picture, which
      // starts at the top. Alpha is left out above, so the result is about visible colour.
      const int d = int(floorScreen[row * 1080 * 4 + i]) - int(gameScreen[(1919 - row) * 1080 * 4 + i]);
      most = std::max(most, d < 0 ? -d : d);
    }
  }
  // The difference is reported, not enforced: a large value does not stop the run, so read it
  // before trusting the times.
  state.counters["maxDifference"] = benchmark::Counter(most);
  state.counters["sprites"] = benchmark::Counter(static_cast<double>(sprites.size() / 4));
  state.counters["uiQuads"] = benchmark::Counter(static_cast<double>(ui.size() / 4));
  if (state.range(0) == 0) {
    for (auto _ : state) frame();
  } else {
    // The game's half ends with its own Finish, so that its GPU work is not still running when the
    // floor's turn comes.
    tovbench::MeasureInterleaved(state, "floor", frame, [&] {
      runtime.RunFrame();
      tov::Graphics::Finish();
    });
  }

  // Deletes what this function created. The portrait atlas and the UI's sprite textures are the
  // game's and are not touched; game is destroyed after this, on return.
  glDeleteVertexArrays(2, arrays);
  glDeleteBuffers(4, buffers);
  glDeleteTextures(1, &fontAtlas);
  glDeleteSamplers(1, &levelZero);
  glDeleteProgram(spriteProgram);
  for (unsigned program : uiPrograms) glDeleteProgram(program);
}

BENCHMARK(BM_TitleFloor)->ArgName("withGame")->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
// Registered apart from the floor alone because the clock is chosen per registration:
// UseManualTime takes the time the benchmark reports for an iteration instead of the whole loop's,
// which here holds two different frames.
BENCHMARK(BM_TitleFloor)->ArgName("withGame")->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
