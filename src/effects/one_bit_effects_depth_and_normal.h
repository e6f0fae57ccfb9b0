// A camera effect in three steps, each switchable: the tone adjustment, the reduction to
// two tones, and edge lines found in the camera's depth and normals (drawn from the
// tone-adjusted image) laid over the two tones in `blendMode`. It asks its camera for the
// depth-and-normals texture before its first frame.
#pragma once

#include <glm/vec4.hpp>

#include "engine/render/material_ref.h"
#include "engine/scene/component.h"
#include "src/effects/missing_input.h"
#include "src/effects/overlay_blend_mode.h"

namespace tov {

class OneBitEffectsDepthAndNormal : public Component {
 public:
  using OverlayBlendMode = tov::OverlayBlendMode;

  MaterialRef effectBCSMat;
  MaterialRef effectMat;
  MaterialRef effectEdgeOutlineMat;
  MaterialRef effectOverlayMat;
  float saturation = 1.0f;
  float brightness = 1.0f;
  float contrast = 2.0f;
  float sensitivityDepth = 1.0f;
  float sensitivityNormals = 1.0f;
  float sampleDist = 1.0f;
  OverlayBlendMode blendMode = OverlayBlendMode::Overlay;
  float intensity = 1.0f;
  glm::vec4 color{1.0f};
  bool enableOneBitEffect = true;
  bool enableOutlineEffect = true;

  template <class V>
  void fields(V& v) {
    v("effectBCSMat", effectBCSMat);
    v("effectMat", effectMat);
    v("effectEdgeOutlineMat", effectEdgeOutlineMat);
    v("effectOverlayMat", effectOverlayMat);
    v("saturation", saturation);
    v("brightness", brightness);
    v("contrast", contrast);
    v("sensitivityDepth", sensitivityDepth);
    v("sensitivityNormals", sensitivityNormals);
    v("sampleDist", sampleDist);
    v("blendMode", blendMode);
    v("intensity", intensity);
    v("color", color);
    v("enableOneBitEffect", enableOneBitEffect);
    v("enableOutlineEffect", enableOutlineEffect);
  }

  void Start() override;
  // Holds at most three temporaries and releases all of them, whichever steps run. A
  // material that a running step needs and that is none is logged and the image passes
  // through unchanged.
  void OnRenderImage(RenderTexture& source, RenderTexture& destination) override;

 private:
  MissingInput missing_;
};

}  // namespace tov
