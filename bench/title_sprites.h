// The title wall's sprites as the game's sprite batch lays them out: world-space quads in
// the renderer's order, taken from a running title scene. Shared by the title's floor and
// its SDL_Renderer peer, so both draw the game's very sprites.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace tov {
class Runtime;
class Texture;
}  // namespace tov

namespace tovbench {

struct SpriteVertex {
  glm::vec3 position;  // world space
  glm::vec2 uv;        // v = 0 is the atlas's bottom row
  std::uint8_t color[4];
};

// Four vertices a sprite (bottom left, bottom right, top right, top left), back to front;
// `atlas` is set to the texture they sample (the wall has one).
std::vector<SpriteVertex> TitleSpriteQuads(tov::Runtime& runtime, const tov::Texture*& atlas);

}  // namespace tovbench
