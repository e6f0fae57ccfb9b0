#include "src/effects/material_chain.h"

#include <cassert>

#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"

namespace tov {

void ApplyMaterialChain(const RenderTexture& source, RenderTexture& destination, std::span<Material* const> materials) {
  RenderTexture* current = &Graphics::GetTemporary(source.Width(), source.Height());
  Graphics::Blit(source, *current);
  for (Material* material : materials) {
    assert(material && "ApplyMaterialChain: an element is none");
    for (int pass = 0; pass < material->PassCount(); ++pass) {
      RenderTexture& next = Graphics::GetTemporary(current->Width(), current->Height());
      Graphics::Blit(*current, next, *material, pass);
      Graphics::ReleaseTemporary(*current);
      current = &next;
    }
  }
  Graphics::Blit(*current, destination);
  Graphics::ReleaseTemporary(*current);
}

}  // namespace tov
