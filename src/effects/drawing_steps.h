// The steps the one-bit and drawing effects share: the tone adjustment and the overlay of
// a second image in one of the OverlayBlendMode passes.
#pragma once

#include <glm/vec4.hpp>
#include <memory>

#include "src/effects/overlay_blend_mode.h"

namespace tov {

class Component;
class Material;
class RenderTexture;
class Texture;

// The sensitivity vector of the edge lines: (depth, normals, 1, normals).
glm::vec4 SensitivityVector(float sensitivityDepth, float sensitivityNormals);

// Sets the tone parameters on `tone` and draws `source` through its pass 0 into a new
// temporary, which the caller releases.
RenderTexture& ToneStep(Material& tone, const RenderTexture& source, float saturation, float brightness,
                        float contrast);

// Draws `base` into `destination` through pass `mode` of `overlay`, with `image` as
// "_Overlay" at `intensity`.
void OverlayStep(Material& overlay, const RenderTexture& base, const RenderTexture& image, OverlayBlendMode mode,
                 float intensity, RenderTexture& destination);
void OverlayStep(Material& overlay, const RenderTexture& base, const std::shared_ptr<Texture>& image,
                 OverlayBlendMode mode, float intensity, RenderTexture& destination);

// Asks the camera on `effect`'s object for a depth-and-normals texture.
void RequestDepthNormals(Component& effect);

}  // namespace tov
