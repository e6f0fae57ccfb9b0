/*
 * Runs a chain of full-screen draws in which the output of one step is the input of the next.
 * DrawInk picks the chain from the pointers set in InkSteps and lets the last step write
 * destination directly, so temporaries are taken only between steps. OverlayStep comes in two
 * forms, one for a rendered image and one for a shared texture. RequestDepthNormals stands apart
 * from the chain and only sets a mode on the camera.
 */
#include "src/effects/drawing_steps.h"

#include <string>

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/scoped_temporary.h"
#include "engine/scene/game_object.h"

namespace tov {
namespace {

void SetOverlayParameters(Material& overlay, float intensity) {
  overlay.SetVector("_UV_Transform", glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
  overlay.SetFloat("_Intensity", intensity);
}

void SetToneParameters(Material& tone, const InkSteps& steps) {
  // Made once: names this long would be a heap allocation on every frame.
  static const std::string cSaturation = "_SaturationAmount";
  static const std::string cBrightness = "_BrightnessAmount";
  static const std::string cContrast = "_ContrastAmount";
  tone.SetFloat(cSaturation, steps.saturation);
  tone.SetFloat(cBrightness, steps.brightness);
  tone.SetFloat(cContrast, steps.contrast);
}

void OneBitStep(const InkSteps& steps, const RenderTexture& toned, RenderTexture& destination) {
  if (steps.oneBitAllPasses) {
    Graphics::BlitAllPasses(toned, destination, *steps.oneBit);
  } else {
    Graphics::Blit(toned, destination, *steps.oneBit, 0);
  }
}

}  // namespace

glm::vec4 SensitivityVector(float sensitivityDepth, float sensitivityNormals) {
  // The normals value fills both y and w: depth 1 and normals 0.5 give (1, 0.5, 1, 0.5).
  return {sensitivityDepth, sensitivityNormals, 1.0f, sensitivityNormals};
}

void OverlayStep(Material& overlay, const RenderTexture& base, const RenderTexture& image, OverlayBlendMode mode,
                 float intensity, RenderTexture& destination) {
  SetOverlayParameters(overlay, intensity);
  overlay.SetTexture("_Overlay", image);
  // The enum value is used as the pass index, so the order of OverlayBlendMode has to match the
  // order of the overlay shader's passes.
  Graphics::Blit(base, destination, overlay, static_cast<int>(mode));
}

void OverlayStep(Material& overlay, const RenderTexture& base, const std::shared_ptr<Texture>& image,
                 OverlayBlendMode mode, float intensity, RenderTexture& destination) {
  SetOverlayParameters(overlay, intensity);
  overlay.SetTexture("_Overlay", image);
  Graphics::Blit(base, destination, overlay, static_cast<int>(mode));
}

void DrawInk(const InkSteps& steps, const RenderTexture& source, RenderTexture& destination) {
  SetToneParameters(*steps.tone, steps);
  const bool paper = steps.paper != nullptr;
  // With neither one-bit image nor paper, the tone step is the last one and writes destination
  // itself. Edges set without oneBit are ignored, here and below.
  if (!steps.oneBit && !paper) return Graphics::Blit(source, destination, *steps.tone, 0);
  ScopedTemporary toned(source);
  Graphics::Blit(source, *toned, *steps.tone, 0);

  ScopedTemporary inked;  // what the paper is laid over
  if (!steps.oneBit) {
    // Hands the toned image on as the paper's base instead of drawing a copy of it.
    inked = std::move(toned);
  } else if (!steps.edges) {
    if (!paper) return OneBitStep(steps, *toned, destination);
    inked = ScopedTemporary(source);
    OneBitStep(steps, *toned, *inked);
    toned.Release();  // the one-bit step was its last reader
  } else {
    // Both draws read toned, so it is held together with oneBit and lines. Releasing it before
    // inked is taken keeps the peak at three temporaries instead of four.
    ScopedTemporary oneBit(source);
    OneBitStep(steps, *toned, *oneBit);
    ScopedTemporary lines(source);
    Graphics::BlitAllPasses(*toned, *lines, *steps.edges);
    toned.Release();  // the lines were its last reader
    if (!paper) return OverlayStep(*steps.overlay, *oneBit, *lines, steps.linesMode, steps.intensity, destination);
    inked = ScopedTemporary(source);
    OverlayStep(*steps.overlay, *oneBit, *lines, steps.linesMode, steps.intensity, *inked);
  }
  // Reached only with paper set, as each branch without it has returned by now.
  OverlayStep(*steps.overlay, *inked, steps.paper, steps.paperMode, steps.intensity, destination);
}

void RequestDepthNormals(Component& effect) {
  // An object without a camera is left alone. The assignment replaces whatever mode the camera
  // had.
  if (Camera* camera = effect.GetGameObject().GetComponent<Camera>())
    camera->depthTextureMode = Camera::DepthTextureMode::DepthNormals;
}

}  // namespace tov
