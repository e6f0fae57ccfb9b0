#include "src/effects/drawing_steps.h"

#include <string>

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/scene/game_object.h"

namespace tov {
namespace {

void SetOverlayParameters(Material& overlay, float intensity) {
  overlay.SetVector("_UV_Transform", glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
  overlay.SetFloat("_Intensity", intensity);
}

}  // namespace

glm::vec4 SensitivityVector(float sensitivityDepth, float sensitivityNormals) {
  return {sensitivityDepth, sensitivityNormals, 1.0f, sensitivityNormals};
}

RenderTexture& ToneStep(Material& tone, const RenderTexture& source, float saturation, float brightness,
                        float contrast) {
  // Made once: names this long would be a heap allocation on every frame.
  static const std::string cSaturation = "_SaturationAmount";
  static const std::string cBrightness = "_BrightnessAmount";
  static const std::string cContrast = "_ContrastAmount";
  tone.SetFloat(cSaturation, saturation);
  tone.SetFloat(cBrightness, brightness);
  tone.SetFloat(cContrast, contrast);
  RenderTexture& t1 = Graphics::GetTemporary(source.Width(), source.Height());
  Graphics::Blit(source, t1, tone, 0);
  return t1;
}

void OverlayStep(Material& overlay, const RenderTexture& base, const RenderTexture& image, OverlayBlendMode mode,
                 float intensity, RenderTexture& destination) {
  SetOverlayParameters(overlay, intensity);
  overlay.SetTexture("_Overlay", image);
  Graphics::Blit(base, destination, overlay, static_cast<int>(mode));
}

void OverlayStep(Material& overlay, const RenderTexture& base, const std::shared_ptr<Texture>& image,
                 OverlayBlendMode mode, float intensity, RenderTexture& destination) {
  SetOverlayParameters(overlay, intensity);
  overlay.SetTexture("_Overlay", image);
  Graphics::Blit(base, destination, overlay, static_cast<int>(mode));
}

void RequestDepthNormals(Component& effect) {
  if (Camera* camera = effect.GetGameObject().GetComponent<Camera>())
    camera->depthTextureMode = Camera::DepthTextureMode::DepthNormals;
}

}  // namespace tov
