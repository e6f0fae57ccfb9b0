#include "src/effects/drawing_effect_simple.h"

#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"
#include "src/effects/drawing_steps.h"

namespace tov {

void DrawingEffectSimple::Start() { RequestDepthNormals(*this); }

void DrawingEffectSimple::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
  if (!effectBCSMat) return missing_.PassThrough(*this, "effectBCSMat is none", source, destination);
  if (enableOneBitEffect) {
    if (!effectMat) return missing_.PassThrough(*this, "effectMat is none", source, destination);
    if (!effectOverlayMat) return missing_.PassThrough(*this, "effectOverlayMat is none", source, destination);
    if (!paperTexture) return missing_.PassThrough(*this, "paperTexture is none", source, destination);
  }
  missing_.Clear();

  RenderTexture& t1 = ToneStep(*effectBCSMat.Get(), source, saturation, brightness, contrast);
  if (!enableOneBitEffect) {
    Graphics::Blit(t1, destination);
    Graphics::ReleaseTemporary(t1);
    return;
  }
  RenderTexture& t2 = Graphics::GetTemporary(source.Width(), source.Height());
  Material& drawing = *effectMat.Get();
  drawing.SetColor("_Color", color);
  drawing.SetColor("_LineColor", lineColor);
  drawing.SetVector("_Sensitivity", SensitivityVector(sensitivityDepth, sensitivityNormals));
  drawing.SetFloat("_SampleDistance", sampleDist);
  drawing.SetFloat("_Step", static_cast<float>(colorStep));
  drawing.SetFloat("_LineNoise", lineNoise);
  drawing.SetFloat("_TextureNoise", textureNoise);
  drawing.SetFloat("_TextureV", textureV);
  Graphics::BlitAllPasses(t1, t2, drawing);
  Graphics::ReleaseTemporary(t1);
  OverlayStep(*effectOverlayMat.Get(), t2, paperTexture.Shared(), textureBlendMode, intensity, destination);
  Graphics::ReleaseTemporary(t2);
}

}  // namespace tov
