// Draws the UI system's quads (engine/ui/ui_system.h) over the screen, after the cameras:
// sprites, rounded and outlined boxes and glyph fields, each kind through a program of its
// own, with one draw call per run of consecutive quads of one kind (and one texture). The
// font's atlas goes to the GPU as it grows, only the rows that changed. Steady-state
// frames allocate nothing. Needs a GL context; the renderer owns one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <span>
#include <vector>

#include "engine/render/ui_quad.h"

namespace tov {

class Font;
class RenderTexture;
class Texture;

class UiRenderer {
 public:
  // Compiles the UI program; throws std::runtime_error with the compiler's message.
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Blends `quads` over `target`; `font` (may be null when no text was laid out) supplies
  // the glyph atlas. Returns the number of draw calls.
  int Draw(std::span<const UiQuad> quads, Font* font, RenderTexture& target);

 private:
  struct Vertex {
    glm::vec2 position;  // pixels, origin top left
    glm::vec2 uv;
    glm::vec2 local;   // Box: pixels from the centre
    glm::vec2 extent;  // Box: half size in pixels
    std::uint8_t color[4];
    std::uint8_t outlineColor[4];
    float kind;
    float shape;    // Box: corner radius; Glyph: field scale
    float outline;  // pixels
  };
  struct Run {
    UiQuad::Kind kind;
    const Texture* texture;  // Sprite runs only
    std::uint32_t first;
    std::uint32_t count;
  };
  struct Program {
    unsigned id = 0;
    int screen = -1;
    int texture = -1;
    int field = -1;
  };
  static constexpr int cKinds = 3;  // UiQuad::Kind's values, in order
  void UploadAtlas(Font& font);

  std::uint64_t device_;
  Program programs_[cKinds];
  unsigned vertexArray_ = 0;
  unsigned vertexBuffer_ = 0;
  unsigned indexBuffer_ = 0;
  std::size_t indexCapacity_ = 0;
  unsigned atlas_ = 0;
  const Font* atlasFont_ = nullptr;
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
};

}  // namespace tov
