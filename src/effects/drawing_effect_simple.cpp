/*
 * Checks the inputs a frame needs, then copies the component's fields into the materials and an
 * InkSteps value, which DrawInk turns into draws from source to destination. Parameters are sent
 * again on each image pass, so a field changed between frames shows in the next one. With
 * enableOneBitEffect off, only the tone step is filled in, and its material is the one input
 * required.
 */
#include "src/effects/drawing_effect_simple.h"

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

  InkSteps steps;
  steps.tone = effectBCSMat.Get();
  steps.saturation = saturation;
  steps.brightness = brightness;
  steps.contrast = contrast;
  if (enableOneBitEffect) {
    Material& drawing = *effectMat.Get();
    drawing.SetColor("_Color", color);
    drawing.SetColor("_LineColor", lineColor);
    drawing.SetVector("_Sensitivity", SensitivityVector(sensitivityDepth, sensitivityNormals));
    drawing.SetFloat("_SampleDistance", sampleDist);
    drawing.SetFloat("_Step", static_cast<float>(colorStep));
    drawing.SetFloat("_LineNoise", lineNoise);
    drawing.SetFloat("_TextureNoise", textureNoise);
    drawing.SetFloat("_TextureV", textureV);
    steps.oneBit = &drawing;
    // The edge lines are passes of this same material, so all of them have to run; steps.edges
    // stays null and DrawInk draws no separate line image.
    steps.oneBitAllPasses = true;
    steps.overlay = effectOverlayMat.Get();
    steps.paper = paperTexture.Shared();
    steps.paperMode = textureBlendMode;
    steps.intensity = intensity;
  }
  DrawInk(steps, source, destination);
}

}  // namespace tov
