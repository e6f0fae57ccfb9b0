/*
 * Filters a scene's renderers down to the enabled ones holding a sprite, sorts those back to
 * front, then expands each into four tinted world-space vertices.
 */
#include "bench/title_sprites.h"

#include <algorithm>

#include "engine/render/quad_indices.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace tovbench {

std::vector<SpriteVertex> TitleSpriteQuads(tov::Runtime& runtime, const tov::Texture*& atlas) {
  std::vector<const tov::SpriteRenderer*> renderers;
  runtime.VisitAll([&](tov::GameObject& object) {
    for (auto* renderer : object.GetComponents<tov::SpriteRenderer>())
      if (renderer->sprite && renderer->IsActiveAndEnabled()) renderers.push_back(renderer);
  });
  // Larger world z goes first, as the farther one; equal z falls to the lower sortingOrder, then
  // to the earlier CreationIndex.
  std::stable_sort(renderers.begin(), renderers.end(), [](const auto* a, const auto* b) {
    const float za = a->GetGameObject().LocalToWorld()[3].z, zb = b->GetGameObject().LocalToWorld()[3].z;
    if (za != zb) return za > zb;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->CreationIndex() < b->CreationIndex();
  });
  std::vector<SpriteVertex> vertices;
  for (const tov::SpriteRenderer* renderer : renderers) {
    const tov::Sprite& sprite = *renderer->sprite.Get();
    // Each pass overwrites this, so the last sprite's texture remains; with no sprites the
    // caller's pointer stays untouched.
    atlas = sprite.texture.get();
    const glm::mat4& m = renderer->GetGameObject().LocalToWorld();
    // Corners are measured from the pivot: size 100, pivot 25 and 50 pixels per unit give -0.5 to
    // 1.5.
    const glm::vec2 low = -sprite.pivot / sprite.pixelsPerUnit;
    const glm::vec2 high = (sprite.size - sprite.pivot) / sprite.pixelsPerUnit;
    const glm::vec4 c = renderer->color;
    auto corner = [&](float x, float y, float u, float v) {
      // Local z is 0, so the matrix's third column drops out.
      vertices.push_back({glm::vec3(m[3]) + glm::vec3(m[0]) * x + glm::vec3(m[1]) * y,
                          {u, v},
                          {tov::ColorByte(c.r), tov::ColorByte(c.g), tov::ColorByte(c.b), tov::ColorByte(c.a)}});
    };
    corner(low.x, low.y, sprite.uv.x, sprite.uv.y);
    corner(high.x, low.y, sprite.uv.z, sprite.uv.y);
    corner(high.x, high.y, sprite.uv.z, sprite.uv.w);
    corner(low.x, high.y, sprite.uv.x, sprite.uv.w);
  }
  return vertices;
}

}  // namespace tovbench
