// A camera's scene with UI quads drawn over it, rendered with the renderer's elisions on or
// off to compare the screens, and an effect that keeps the camera off the screen.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/ui_quad.h"
#include "engine/scene/component_registration.h"
#include "tests/src/effects/effect_render_fixture.h"

namespace tov::testing {

// Runs a test shader over the camera's image.
class InvertEffect : public Component {
 public:
  template <class V>
  void fields(V&) {}
  void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
    if (!material) material = std::make_unique<Material>(Shader::Find(Runtime::Current().GetAssets(), "Test/Invert"));
    Graphics::BlitAllPasses(source, destination, *material);
  }
  std::unique_ptr<Material> material;
};

inline UiQuad Box(glm::vec2 min, glm::vec2 max, glm::vec4 color, float radius = 0.0f) {
  UiQuad quad;
  quad.min = min;
  quad.max = max;
  quad.color = color;
  quad.radius = radius;
  return quad;
}

class UiOverSceneTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    ComponentRegistry::Register<InvertEffect>("InvertEffect");
    WriteAsset("shaders/Test/Invert.glsl",
               "#pass\nvoid main() { vec4 c = texture(_MainTex, vUv); fragColor = vec4(1.0 - c.rgb, c.a); }\n");
  }

  struct Frame {
    Pixels screen;
    RenderStats stats;
  };
  Frame Render(const std::vector<UiQuad>& quads, bool elision) {
    Renderer& renderer = *runtime->GetRenderer();
    renderer.SetElision(elision);
    renderer.RenderFrame(*runtime, quads, nullptr);
    return {renderer.ReadScreen(), renderer.LastFrameStats()};
  }

  Camera* camera = nullptr;
};

}  // namespace tov::testing
