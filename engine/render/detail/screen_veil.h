// A veil: a UI quad that lays one colour, with alpha a, over every pixel of the screen.
// Over the finished scene it maps each pixel c to c * (1 - a) + V (V premultiplied), and
// that affine map commutes with alpha-over blending: laid over the camera's clear colour
// and over every sprite's colour before it is blended, it gives the same screen. So a
// camera that draws straight onto the screen can take the veil into its own pass and
// spare the screen a full read-modify-write (within a 1/255 step: the scene is rounded to
// bytes once, not twice).
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/ui_quad.h"

namespace tov {

// Whether `quad` is a plain box (no corners, no outline) covering every pixel of a screen
// of `screen` pixels whole, so that it draws one colour everywhere.
bool IsScreenVeil(const UiQuad& quad, glm::ivec2 screen);

// The colour the UI draws `quad` with, premultiplied, from the bytes its vertices carry.
glm::vec4 VeilColor(const UiQuad& quad);

// `color` (straight alpha) as it shows under `veil` (premultiplied): its rgb mapped by the
// veil, its alpha, which says how much of it is blended, as it was.
inline glm::vec4 UnderVeil(glm::vec4 color, glm::vec4 veil) {
  return glm::vec4(glm::vec3(color) * (1.0f - veil.a) + glm::vec3(veil), color.a);
}

}  // namespace tov
