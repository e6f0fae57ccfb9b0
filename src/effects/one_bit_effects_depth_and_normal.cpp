/*
 * Checks only the materials that the enabled steps need, then leaves the drawing to DrawInk, with
 * steps built from this component.
 */
#include "src/effects/one_bit_effects_depth_and_normal.h"

#include "src/effects/drawing_steps.h"

namespace tov {

void OneBitEffectsDepthAndNormal::Start() { RequestDepthNormals(*this); }

void OneBitEffectsDepthAndNormal::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
  if (!effectBCSMat) return missing_.PassThrough(*this, "effectBCSMat is none", source, destination);
  if (enableOneBitEffect && !effectMat) return missing_.PassThrough(*this, "effectMat is none", source, destination);
  // Edge lines need the two-tone step as well: with enableOneBitEffect off, neither outline
  // material is required, whatever enableOutlineEffect says.
  if (enableOneBitEffect && enableOutlineEffect) {
    if (!effectEdgeOutlineMat) return missing_.PassThrough(*this, "effectEdgeOutlineMat is none", source, destination);
    if (!effectOverlayMat) return missing_.PassThrough(*this, "effectOverlayMat is none", source, destination);
  }
  missing_.Clear();
  DrawInk(DepthInkSteps(*this), source, destination);
}

}  // namespace tov
