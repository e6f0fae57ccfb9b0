// The steps of OneBitEffectsDepthAndNormal (tone, two tones, edge lines laid over them),
// then a paper texture laid over the result in `blendMode2`. The early exits of the
// switched-off steps end the effect without the paper. It asks its camera for the
// depth-and-normals texture before its first frame.
#pragma once

#include <glm/vec4.hpp>

#include "engine/render/material_ref.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "src/effects/missing_input.h"
#include "src/effects/overlay_blend_mode.h"

namespace tov {

class DrawingEffect : public Component {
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
  OverlayBlendMode blendMode2 = OverlayBlendMode::Overlay;
  float intensity = 1.0f;
  TextureRef paperTexture;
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
    v("blendMode2", blendMode2);
    v("intensity", intensity);
    v("paperTexture", paperTexture);
    v("color", color);
    v("enableOneBitEffect", enableOneBitEffect);
    v("enableOutlineEffect", enableOutlineEffect);
  }

  void Start() override;
  // Holds at most three temporaries and releases all of them, whichever steps run. A
  // material or the paper texture that a running step needs and that is none is logged
  // and the image passes through unchanged.
  void OnRenderImage(RenderTexture& source, RenderTexture& destination) override;

 private:
  MissingInput missing_;
};

}  // namespace tov
