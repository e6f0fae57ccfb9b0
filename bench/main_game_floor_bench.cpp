// The floor under the main-game frame: what its picture costs at the least, at 1080x1920.
// The portrait's very sprites (the atlas, the quads, the order the game draws them in) in
// one draw call into an image, then the game's own twist and the two passes of its shaker
// blur, the last onto the screen: three full-screen passes, straight GL, no engine in the
// loop. The distortion is the game's at the start of a card (100). Compare its real time
// with the game's frame (withGame:1 does so in one run): the ratio is what the engine
// costs over the work.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "bench/interleaved.h"
#include "engine/hosts/headless_platform.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl_program.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "src/effects/shaker.h"
#include "src/effects/twist.h"
#include "src/game.h"

namespace {

// The screen and the intermediate images share this size, so one viewport fits every pass.
constexpr int cWidth = 1080;
constexpr int cHeight = 1920;

// Positions come in already projected and divided, so there is no matrix uniform and w is 1.
constexpr const char* cSpriteVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;  // clip space
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() { vUv = aUv; vColor = aColor; gl_Position = vec4(aPosition, 0.0, 1.0); }
)";
constexpr const char* cSpriteFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Must match the attribute pointers set up below: 2, 2 and 4 floats, at offsets 0, 8 and 16 of 32
// bytes.
struct Vertex {
  glm::vec2 position;
  glm::vec2 uv;
  glm::vec4 color;
};

struct Target {
  GLuint texture = 0;
  GLuint framebuffer = 0;
};

// Makes a screen-sized image that one pass draws into and the next samples. It leaves its own
// texture and framebuffer bound, so whoever draws next must bind what they need.
Target MakeTarget() {
  Target t;
  glGenTextures(1, &t.texture);
  glBindTexture(GL_TEXTURE_2D, t.texture);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, cWidth, cHeight);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // A sample taken past the border repeats the edge texel instead of wrapping round to the
  // opposite side.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &t.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
  return t;
}

// One pass of a full-screen shader: its program and where its uniforms are.
struct Pass {
  GLuint program;
  // Locations are -1 when the program has no such active uniform; GL silently ignores a value set
  // there.
  GLint mainTex;
  GLint texelSize;
};

// Covers the framebuffer with source drawn through the pass's program. The caller sets the
// viewport, turns blending off and sets the effect's own uniforms, which stay with the program and
// so can be set beforehand. The source must not be the texture attached to the framebuffer, as
// sampling an image while drawing into it is undefined.
void DrawPass(const Pass& pass, GLuint source, GLuint framebuffer, GLuint quad) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glUseProgram(pass.program);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, source);
  glUniform1i(pass.mainTex, 0);
  // One texel's size in texture coordinates, then the image's size in pixels: 1/1080, 1/1920,
  // 1080, 1920.
  glUniform4f(pass.texelSize, 1.0f / cWidth, 1.0f / cHeight, cWidth, cHeight);
  glBindVertexArray(quad);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// range(0): 0 times the floor alone; 1 interleaves the floor and a whole frame of the game
// (the same runtime, BM_MainGameFrame/gpu:1's work) iteration by iteration and reports
// both and their ratio, so load on a shared machine weighs on both alike.
void BM_MainGameFloor(benchmark::State& state) {
  tov::Log::SetCapture(true);
  tov::HeadlessPlatform platform;
  platform.SetScreenSize({cWidth, cHeight});
  if (!platform.EnableGraphics()) {
    state.SkipWithError("no GL context through EGL");
    return;
  }
  // The game itself, only to learn what its first frames draw; it stays idle after that,
  // keeping the GL objects (the atlas, the shaders' programs) this program borrows.
  tov::Runtime runtime(platform, TOVENRA_ASSET_DIR);
  tov::RegisterGame(runtime);
  runtime.Boot("MainGame");
  // As many frames as BM_MainGameFrame warms up with.
  for (int i = 0; i < 30; ++i) runtime.RunFrame();
  tov::Camera* camera = runtime.FindObjectOfType<tov::Camera>();
  tov::Twist* twist = runtime.FindObjectOfType<tov::Twist>();
  tov::Shaker* shaker = runtime.FindObjectOfType<tov::Shaker>();
  std::vector<const tov::SpriteRenderer*> renderers;
  runtime.VisitAll([&](tov::GameObject& object) {
    // Renderers without a sprite are dropped here, which lets the loop below dereference the
    // sprite unchecked.
    if (auto* r = object.GetComponent<tov::SpriteRenderer>(); r && r->sprite && r->IsActiveAndEnabled())
      renderers.push_back(r);
  });
  // Larger world z first (column 3 of the matrix is the translation), then lower sortingOrder,
  // then earlier creation. A sprite at z 5 with order 9 is thus drawn before one at z 0 with order
  // 1. Blending makes the order visible, and the index settles ties because std::sort is not
  // stable.
  std::sort(renderers.begin(), renderers.end(), [](const auto* a, const auto* b) {
    const float za = a->GetGameObject().LocalToWorld()[3].z, zb = b->GetGameObject().LocalToWorld()[3].z;
    if (za != zb) return za > zb;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->CreationIndex() < b->CreationIndex();
  });
  // The cast keeps this from being an integer division, which would give 0 instead of 0.5625.
  const glm::mat4 viewProjection = camera->ViewProjection(static_cast<float>(cWidth) / cHeight);
  std::vector<Vertex> vertices;
  std::vector<GLushort> indices;
  GLuint atlas = 0;
  for (const tov::SpriteRenderer* r : renderers) {
    const tov::Sprite& s = *r->sprite.Get();
    // One draw call binds one texture, so the sprites must all share it. Without sprites it stays
    // 0 and the check below skips the benchmark.
    atlas = s.texture->GlHandle();
    const glm::mat4 m = viewProjection * r->GetGameObject().LocalToWorld();
    // Corners in local units with the pivot at the origin: 200 pixels wide, pivot at 100 and 100
    // pixels per unit give x from -1 to 1.
    const glm::vec2 low = -s.pivot / s.pixelsPerUnit;
    const glm::vec2 high = (s.size - s.pivot) / s.pixelsPerUnit;
    // Sixteen-bit indices reach 65536 vertices, so at four a sprite there is room for 16384
    // sprites.
    const auto base = static_cast<GLushort>(vertices.size());
    auto corner = [&](float x, float y, float u, float v) {
      const glm::vec4 p = m * glm::vec4(x, y, 0.0f, 1.0f);
      vertices.push_back({glm::vec2(p) / p.w, {u, v}, r->color});
    };
    corner(low.x, low.y, s.uv.x, s.uv.y);
    corner(high.x, low.y, s.uv.z, s.uv.y);
    corner(high.x, high.y, s.uv.z, s.uv.w);
    corner(low.x, high.y, s.uv.x, s.uv.w);
    // Two triangles sharing the diagonal from corner 0 to corner 2. For the second sprite base is
    // 4, giving 4 5 6 and 4 6 7.
    for (GLushort i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<GLushort>(base + i));
  }
  const glm::vec4 bg = camera->backgroundColor;

  std::string error;
  const GLuint spriteProgram = tov::LinkProgram(cSpriteVertex, cSpriteFragment, error);
  GLuint sprites = 0, spriteBuffers[2] = {0, 0};
  glGenVertexArrays(1, &sprites);
  glGenBuffers(2, spriteBuffers);
  // The vertex array records the index buffer and the attribute pointers set while it is bound, so
  // binding it alone is enough in each frame.
  glBindVertexArray(sprites);
  glBindBuffer(GL_ARRAY_BUFFER, spriteBuffers[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteBuffers[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
               GL_STATIC_DRAW);
  for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));

  // Triangle strip order: bottom left, bottom right, top left, top right.
  constexpr float cQuad[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
  GLuint quad = 0, quadBuffer = 0;
  glGenVertexArrays(1, &quad);
  glGenBuffers(1, &quadBuffer);
  glBindVertexArray(quad);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof cQuad, cQuad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindVertexArray(0);

  auto pass = [](const tov::Shader& shader, int p) {
    const GLuint program = shader.Program(p);
    return Pass{program, glGetUniformLocation(program, "_MainTex"),
                glGetUniformLocation(program, "_MainTex_TexelSize")};
  };
  const auto twistShader = tov::Shader::Find(tov::Runtime::Current().GetAssets(), "Custom/Twist");
  const auto shakerShader = tov::Shader::Find(tov::Runtime::Current().GetAssets(), "Custom/Shaker");
  // The null tests must come before PassCount() and before the shaders are dereferenced below.
  if (!spriteProgram || !twistShader || !shakerShader || shakerShader->PassCount() != 2 || !atlas) {
    state.SkipWithError("the floor's programs or the portrait's atlas are missing");
    return;
  }
  const Pass twistPass = pass(*twistShader, 0);
  const Pass blur0 = pass(*shakerShader, 0);
  const Pass blur1 = pass(*shakerShader, 1);
  // Each pass needs a source other than its target: sprites go to image, the twist to twisted, the
  // first blur pass to half and the second to the screen. Despite its name, half is full size.
  const Target image = MakeTarget(), twisted = MakeTarget(), half = MakeTarget();
  const GLint twistUniforms[4] = {
      glGetUniformLocation(twistPass.program, "rand"), glGetUniformLocation(twistPass.program, "timer"),
      glGetUniformLocation(twistPass.program, "val2"), glGetUniformLocation(twistPass.program, "val3")};
  // In the same order as the locations above. Copied once, so later game frames do not change the
  // floor's twist, while the blur vector is read from the shaker in every frame.
  const float twistValues[4] = {twist->rand, twist->timer, twist->val2, twist->val3};
  const GLuint blurPrograms[2] = {blur0.program, blur1.program};
  GLint blurUniforms[2][2];
  for (int p = 0; p < 2; ++p) {
    blurUniforms[p][0] = glGetUniformLocation(blurPrograms[p], "blur_vec_x");
    blurUniforms[p][1] = glGetUniformLocation(blurPrograms[p], "blur_vec_y");
  }
  // frame() sets no viewport of its own and relies on this one.
  glViewport(0, 0, cWidth, cHeight);

  // Binds its framebuffers, programs, textures and vertex arrays anew each time, since a game
  // frame may run between two calls.
  auto frame = [&] {
    glBindFramebuffer(GL_FRAMEBUFFER, image.framebuffer);
    // A clear does not blend, so the colour is multiplied by its alpha by hand: red 0.8 at alpha
    // 0.5 is stored as 0.4.
    glClearColor(bg.r * bg.a, bg.g * bg.a, bg.b * bg.a, bg.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of one so that coverage builds up: 0.5 over 0.5 gives 0.75,
    // where the colour's factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(spriteProgram);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glBindVertexArray(sprites);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, nullptr);
    // The passes' targets are never cleared, so each pass has to overwrite them, not blend with
    // what the last frame left.
    glDisable(GL_BLEND);

    glUseProgram(twistPass.program);
    for (int i = 0; i < 4; ++i) glUniform1f(twistUniforms[i], twistValues[i]);
    DrawPass(twistPass, image.texture, twisted.framebuffer, quad);
    for (int p = 0; p < 2; ++p) {
      // glUniform acts on the program in use, so it is made current here, ahead of DrawPass.
      glUseProgram(blurPrograms[p]);
      glUniform1f(blurUniforms[p][0], shaker->blur_vec_x);
      glUniform1f(blurUniforms[p][1], shaker->blur_vec_y);
    }
    DrawPass(blur0, twisted.texture, half.framebuffer, quad);
    DrawPass(blur1, half.texture, platform.ScreenFramebuffer(), quad);
    // Without this wait the floor's GPU work would run on into the time measured for the game.
    glFinish();
  };
  for (int i = 0; i < 3; ++i) frame();
  state.counters["sprites"] = benchmark::Counter(static_cast<double>(renderers.size()));
  // Full-screen passes only; the sprites' draw call is not counted.
  state.counters["passes"] = benchmark::Counter(3);
  if (state.range(0) == 0) {
    for (auto _ : state) frame();
    return;
  }
  tovbench::MeasureInterleaved(state, "floor", frame, [&] {
    runtime.RunFrame();
    tov::Graphics::Finish();
  });
  // The game's full-screen draws in its last frame, to set beside the floor's passes.
  state.counters["gameBlits"] = benchmark::Counter(runtime.GetRenderer()->LastFrameStats().blits);
}

BENCHMARK(BM_MainGameFloor)->ArgName("withGame")->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
// Manual time, because MeasureInterleaved reports each iteration through SetIterationTime.
BENCHMARK(BM_MainGameFloor)->ArgName("withGame")->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
