// A headless runtime that draws: a GL context through EGL and a small offscreen screen,
// with helpers that write test images and atlases into the temp asset folder and read the
// screen's pixels back.
#pragma once

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <glm/vec4.hpp>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "tests/support/runtime_fixture.h"

namespace tov::testing {

// An RGBA colour in bytes, as read back from the GPU.
struct Rgba {
  int r, g, b, a;
  friend bool operator==(const Rgba&, const Rgba&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
  }
};

inline Rgba ToRgba(glm::vec4 c) {
  auto byte = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Within `tolerance` on every channel (GPUs round blends and filters differently).
inline ::testing::AssertionResult Near(Rgba actual, Rgba expected, int tolerance = 2) {
  if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
      std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

// Writes `rgba` (top row first) as a PNG file.
inline void WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba) {
  std::vector<unsigned char> png;
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
  };
  ASSERT_TRUE(stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4));
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

class RenderTest : public RuntimeTest {
 protected:
  static constexpr int cWidth = 60;
  static constexpr int cHeight = 100;

  RenderTest() : RuntimeTest(glm::ivec2(cWidth, cHeight)) {}

  void SetUp() override {
    ASSERT_TRUE(Graphics::Available() && runtime->GetRenderer())
        << "no GL context through EGL (scripts/setup.sh installs Mesa's EGL): "
        << ::testing::PrintToString(Log::Lines());
  }

  // A strip of solid cells of `cell` x `cell` pixels, each a sprite ("cell0", ...) of
  // `cell` / 10 units at 10 pixels per unit, pivot at its centre: atlases/NAME.json.
  void WriteCellAtlas(const std::string& name, std::initializer_list<glm::vec4> colors, int cell = 10) {
    const int width = cell * static_cast<int>(colors.size());
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * cell * 4);
    nlohmann::json sprites = nlohmann::json::object();
    int index = 0;
    for (glm::vec4 c : colors) {
      const Rgba b = ToRgba(c);
      for (int y = 0; y < cell; ++y) {
        for (int x = index * cell; x < (index + 1) * cell; ++x) {
          std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
          p[0] = static_cast<std::uint8_t>(b.r);
          p[1] = static_cast<std::uint8_t>(b.g);
          p[2] = static_cast<std::uint8_t>(b.b);
          p[3] = static_cast<std::uint8_t>(b.a);
        }
      }
      sprites["cell" + std::to_string(index)] = {{"rect", {index * cell, 0, cell, cell}}};
      ++index;
    }
    WritePng(assets / "atlases" / (name + ".png"), width, cell, rgba);
    WriteAsset("atlases/" + name + ".json",
               nlohmann::json{{"image", name + ".png"}, {"pixelsPerUnit", 10}, {"sprites", sprites}}.dump());
  }

  // A camera 10 units from the origin that sees 6x10 units (10 pixels to a unit).
  Camera& AddCamera(glm::vec4 background, float depth = 0.0f, const std::string& name = "Camera") {
    GameObject& object = runtime->CreateObject(name);
    object.transform.localPosition = {0, 0, -10};
    Camera& camera = object.AddComponent<Camera>();
    camera.orthographicSize = 5.0f;
    camera.backgroundColor = background;
    camera.depth = depth;
    return camera;
  }

  // The screen pixel at (x, y), from the top left, as the last frame left it.
  Rgba ScreenAt(int x, int y) const {
    const std::vector<std::uint8_t> pixels = runtime->GetRenderer()->ReadScreen();
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * cWidth + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  Rgba ScreenCentre() const { return ScreenAt(cWidth / 2, cHeight / 2); }

  const RenderStats& Stats() const { return runtime->GetRenderer()->LastFrameStats(); }
};

// The pixel at (x, y), from the top left, of a render target.
inline Rgba PixelAt(const RenderTexture& target, int x, int y) {
  const std::vector<std::uint8_t> pixels = Graphics::ReadPixels(target);
  const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * target.Width() + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace tov::testing
