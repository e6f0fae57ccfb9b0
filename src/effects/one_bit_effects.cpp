/*
 * Checks its three materials, tones the source, draws two images from the toned one and combines
 * them into the destination.
 */
#include "src/effects/one_bit_effects.h"

#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"
#include "engine/render/scoped_temporary.h"
#include "src/effects/drawing_steps.h"

namespace tov {

void OneBitEffects::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
  if (!effectBCSMat) return missing_.PassThrough(*this, "effectBCSMat is none", source, destination);
  if (!effectMat) return missing_.PassThrough(*this, "effectMat is none", source, destination);
  if (!effectOverlayMat) return missing_.PassThrough(*this, "effectOverlayMat is none", source, destination);
  // Reached only with all three materials set, so a later gap is logged again.
  missing_.Clear();

  ScopedTemporary toned(source);
  Graphics::Blit(source, *toned, *effectBCSMat.Get(), 0);
  // Set before both draws with effectMat below.
  effectMat->SetColor("_Color", color);
  ScopedTemporary oneBit(source);
  Graphics::Blit(*toned, *oneBit, *effectMat.Get(), 0);
  ScopedTemporary second(source);
  Graphics::Blit(*toned, *second, *effectMat.Get(), 1);
  // Both passes have read toned by now, so it goes back before the overlay step runs.
  toned.Release();
  OverlayStep(*effectOverlayMat.Get(), *oneBit, *second, blendMode, intensity, destination);
}

}  // namespace tov
