// A camera effect that makes the image look drawn on paper: the tone adjustment, then one
// combined pass of flat colour steps and edge lines from the camera's depth and normals,
// then a paper texture laid over it in `textureBlendMode`. `sampleDist` 0 switches the
// lines off and `textureV` 0 the paint (DrawingEffectSimpleDebug does both). It asks its
// camera for the depth-and-normals texture before its first frame.
#pragma once

#include <glm/vec4.hpp>

#include "engine/render/material_ref.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "src/effects/missing_input.h"
#include "src/effects/overlay_blend_mode.h"

namespace tov {

class DrawingEffectSimple : public Component {
 public:
  using OverlayBlendMode = tov::OverlayBlendMode;

  MaterialRef effectBCSMat;
  MaterialRef effectMat;
  MaterialRef effectOverlayMat;
  float saturation = 1.0f;
  float brightness = 1.0f;
  float contrast = 2.0f;
  float sensitivityDepth = 1.0f;
  float sensitivityNormals = 1.0f;
  float sampleDist = 1.0f;
  int colorStep = 5;
  float lineNoise = 1.2f;
  float textureNoise = 0.15f;
  float textureV = 1.0f;
  OverlayBlendMode textureBlendMode = OverlayBlendMode::Overlay;
  float intensity = 1.0f;
  TextureRef paperTexture;
  glm::vec4 color{1.0f};
  glm::vec4 lineColor{0.0f, 0.0f, 0.0f, 1.0f};
  bool enableOneBitEffect = true;

  template <class V>
  void fields(V& v) {
    v("effectBCSMat", effectBCSMat);
    v("effectMat", effectMat);
    v("effectOverlayMat", effectOverlayMat);
    v("saturation", saturation);
    v("brightness", brightness);
    v("contrast", contrast);
    v("sensitivityDepth", sensitivityDepth);
    v("sensitivityNormals", sensitivityNormals);
    v("sampleDist", sampleDist);
    v("colorStep", colorStep);
    v("lineNoise", lineNoise);
    v("textureNoise", textureNoise);
    v("textureV", textureV);
    v("textureBlendMode", textureBlendMode);
    v("intensity", intensity);
    v("paperTexture", paperTexture);
    v("color", color);
    v("lineColor", lineColor);
    v("enableOneBitEffect", enableOneBitEffect);
  }

  void Start() override;
  // Holds at most two temporaries and releases both. A material or the paper texture
  // that a running step needs and that is none is logged and the image passes through
  // unchanged.
  void OnRenderImage(RenderTexture& source, RenderTexture& destination) override;

 private:
  MissingInput missing_;
};

}  // namespace tov
