#include "src/effects/one_bit_effects.h"

#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"
#include "src/effects/drawing_steps.h"

namespace tov {

void OneBitEffects::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
  if (!effectBCSMat) return missing_.PassThrough(*this, "effectBCSMat is none", source, destination);
  if (!effectMat) return missing_.PassThrough(*this, "effectMat is none", source, destination);
  if (!effectOverlayMat) return missing_.PassThrough(*this, "effectOverlayMat is none", source, destination);
  missing_.Clear();

  RenderTexture& t1 = Graphics::GetTemporary(source.Width(), source.Height());
  Graphics::Blit(source, t1, *effectBCSMat.Get(), 0);
  effectMat->SetColor("_Color", color);
  RenderTexture& t2 = Graphics::GetTemporary(source.Width(), source.Height());
  Graphics::Blit(t1, t2, *effectMat.Get(), 0);
  RenderTexture& t3 = Graphics::GetTemporary(source.Width(), source.Height());
  Graphics::Blit(t1, t3, *effectMat.Get(), 1);
  Graphics::ReleaseTemporary(t1);
  OverlayStep(*effectOverlayMat.Get(), t2, t3, blendMode, intensity, destination);
  Graphics::ReleaseTemporary(t2);
  Graphics::ReleaseTemporary(t3);
}

}  // namespace tov
