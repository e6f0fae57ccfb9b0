/*
 * Checks the inputs of the switched-on steps first, so that nothing is drawn with one missing,
 * then describes the steps in an InkSteps and lets DrawInk run them.
 */
#include "src/effects/drawing_effect.h"

#include "src/effects/drawing_steps.h"

namespace tov {

void DrawingEffect::Start() { RequestDepthNormals(*this); }

void DrawingEffect::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
  if (!effectBCSMat) return missing_.PassThrough(*this, "effectBCSMat is none", source, destination);
  if (enableOneBitEffect && !effectMat) return missing_.PassThrough(*this, "effectMat is none", source, destination);
  // The outline inputs matter only with both switches on; with enableOneBitEffect off,
  // effectBCSMat alone is required.
  if (enableOneBitEffect && enableOutlineEffect) {
    if (!effectEdgeOutlineMat) return missing_.PassThrough(*this, "effectEdgeOutlineMat is none", source, destination);
    if (!effectOverlayMat) return missing_.PassThrough(*this, "effectOverlayMat is none", source, destination);
    if (!paperTexture) return missing_.PassThrough(*this, "paperTexture is none", source, destination);
  }
  missing_.Clear();
  InkSteps steps = DepthInkSteps(*this);
  // The paper only under the whole drawing: a switched-off step ends the effect without it.
  if (steps.edges) {
    steps.paper = paperTexture.Shared();
    steps.paperMode = blendMode2;
  }
  DrawInk(steps, source, destination);
}

}  // namespace tov
