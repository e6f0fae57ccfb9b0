#include "src/effects/drawing_effect.h"

#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"
#include "src/effects/drawing_steps.h"

namespace tov {

void DrawingEffect::Start() { RequestDepthNormals(*this); }

void DrawingEffect::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
  if (!effectBCSMat) return missing_.PassThrough(*this, "effectBCSMat is none", source, destination);
  if (enableOneBitEffect && !effectMat) return missing_.PassThrough(*this, "effectMat is none", source, destination);
  if (enableOneBitEffect && enableOutlineEffect) {
    if (!effectEdgeOutlineMat) return missing_.PassThrough(*this, "effectEdgeOutlineMat is none", source, destination);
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
  effectMat->SetColor("_Color", color);
  Graphics::Blit(t1, t2, *effectMat.Get(), 0);
  if (!enableOutlineEffect) {
    Graphics::Blit(t2, destination);
    Graphics::ReleaseTemporary(t2);
    Graphics::ReleaseTemporary(t1);
    return;
  }
  RenderTexture& t3 = Graphics::GetTemporary(source.Width(), source.Height());
  Material& edges = *effectEdgeOutlineMat.Get();
  edges.SetColor("_Color", color);
  edges.SetVector("_Sensitivity", SensitivityVector(sensitivityDepth, sensitivityNormals));
  edges.SetFloat("_SampleDistance", sampleDist);
  Graphics::BlitAllPasses(t1, t3, edges);
  Graphics::ReleaseTemporary(t1);
  RenderTexture& t4 = Graphics::GetTemporary(source.Width(), source.Height());
  OverlayStep(*effectOverlayMat.Get(), t2, t3, blendMode, intensity, t4);
  Graphics::ReleaseTemporary(t2);
  Graphics::ReleaseTemporary(t3);
  OverlayStep(*effectOverlayMat.Get(), t4, paperTexture.Shared(), blendMode2, intensity, destination);
  Graphics::ReleaseTemporary(t4);
}

}  // namespace tov
