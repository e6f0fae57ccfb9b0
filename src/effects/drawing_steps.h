// The steps the one-bit and drawing effects share: the tone adjustment, the overlay of a
// second image in one of the OverlayBlendMode passes, and the ink steps (tone, then the
// one-bit image, then edge lines laid over it, then paper) as far as a component's
// switches reach.
#pragma once

#include <glm/vec4.hpp>
#include <memory>

#include "engine/render/material.h"
#include "src/effects/overlay_blend_mode.h"

namespace tov {

class Component;
class Material;
class RenderTexture;
class Texture;

// The sensitivity vector of the edge lines: (depth, normals, 1, normals).
glm::vec4 SensitivityVector(float sensitivityDepth, float sensitivityNormals);

// Draws `base` into `destination` through pass `mode` of `overlay`, with `image` as
// "_Overlay" at `intensity`.
void OverlayStep(Material& overlay, const RenderTexture& base, const RenderTexture& image, OverlayBlendMode mode,
                 float intensity, RenderTexture& destination);
void OverlayStep(Material& overlay, const RenderTexture& base, const std::shared_ptr<Texture>& image,
                 OverlayBlendMode mode, float intensity, RenderTexture& destination);

// What the ink steps run: a step left none ends them before it. Parameters other than the
// tone's are the caller's to set on the materials.
struct InkSteps {
  Material* tone = nullptr;  // pass 0, with the three tone amounts below
  float saturation = 1.0f;
  float brightness = 1.0f;
  float contrast = 1.0f;
  Material* oneBit = nullptr;    // over the toned image: pass 0, or every pass
  bool oneBitAllPasses = false;  // (the combined one-bit-and-lines material)
  Material* edges = nullptr;     // every pass over the toned image, laid over the one-bit one
  Material* overlay = nullptr;   // lays the lines, then the paper
  OverlayBlendMode linesMode = OverlayBlendMode::Overlay;
  std::shared_ptr<Texture> paper;  // laid over whatever the steps before made
  OverlayBlendMode paperMode = OverlayBlendMode::Overlay;
  float intensity = 1.0f;
};

// Runs the steps over `source`; the last of them writes `destination`. Each temporary goes
// back as soon as nothing reads it: at most three are held (one-bit image, lines and the
// inked image before the paper), all released before returning.
void DrawInk(const InkSteps& steps, const RenderTexture& source, RenderTexture& destination);

// The ink steps of OneBitEffectsDepthAndNormal and DrawingEffect, which share their fields:
// sets "_Color" on the one-bit material, and "_Color", "_Sensitivity" and
// "_SampleDistance" on the edge-line material, for the steps the switches leave on.
template <class DepthInkEffect>
InkSteps DepthInkSteps(DepthInkEffect& e) {
  InkSteps steps;
  steps.tone = e.effectBCSMat.Get();
  steps.saturation = e.saturation;
  steps.brightness = e.brightness;
  steps.contrast = e.contrast;
  steps.intensity = e.intensity;
  if (!e.enableOneBitEffect) return steps;
  steps.oneBit = e.effectMat.Get();
  steps.oneBit->SetColor("_Color", e.color);
  if (!e.enableOutlineEffect) return steps;
  steps.edges = e.effectEdgeOutlineMat.Get();
  steps.edges->SetColor("_Color", e.color);
  steps.edges->SetVector("_Sensitivity", SensitivityVector(e.sensitivityDepth, e.sensitivityNormals));
  steps.edges->SetFloat("_SampleDistance", e.sampleDist);
  steps.overlay = e.effectOverlayMat.Get();
  steps.linesMode = e.blendMode;
  return steps;
}

// Asks the camera on `effect`'s object for a depth-and-normals texture.
void RequestDepthNormals(Component& effect);

}  // namespace tov
