/*
 * Counts all passes up front so that the loop can recognise the last draw and send it straight to
 * the destination.
 */
#include "src/effects/material_chain.h"

#include <cassert>

#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/scoped_temporary.h"

namespace tov {

int ChainPassCount(std::span<Material* const> materials) {
  int passes = 0;
  for (Material* material : materials) {
    assert(material && "ApplyMaterialChain: an element is none");
    passes += material->PassCount();
  }
  return passes;
}

void ApplyMaterialChain(const RenderTexture& source, RenderTexture& destination, std::span<Material* const> materials) {
  int remaining = ChainPassCount(materials);
  // The loop below would draw nothing here and leave the destination unwritten.
  if (remaining == 0) return Graphics::Blit(source, destination);
  const RenderTexture* current = &source;
  ScopedTemporary held;
  for (Material* material : materials) {
    for (int pass = 0; pass < material->PassCount(); ++pass) {
      // With materials of 2 and 1 passes, remaining starts at 3; the third draw brings it to 0.
      if (--remaining == 0) return Graphics::Blit(*current, destination, *material, pass);
      ScopedTemporary next(source);
      Graphics::Blit(*current, *next, *material, pass);
      // The move must follow the Blit, because current may still point at the texture in held.
      held = std::move(next);  // gives back the one just read
      current = &*held;
    }
  }
}

}  // namespace tov
