// A camera: draws the sprites (and later meshes) of the scene into its image, runs the
// image effects on its object in component order, and the result reaches the screen.
// Cameras draw in ascending `depth`, each laid over the ones before it (its background's
// alpha lets them show through).
//
// A camera looks along +z from its object's position, y up: put it at z = -10 to see
// sprites at z = 0. Only what lies between nearClipPlane and farClipPlane in front of it
// is drawn.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/component.h"
#include "engine/scene/enum_names.h"

namespace tov {

class Camera : public Component {
 public:
  // What the camera renders besides its image, for its image effects to read.
  enum class DepthTextureMode { None, DepthNormals };

  bool orthographic = true;
  float orthographicSize = 9.6f;  // half the visible height, in world units
  float fieldOfView = 60.0f;      // degrees, vertical, when not orthographic
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  glm::vec4 backgroundColor{0.98f, 0.93f, 0.88f, 1.0f};
  float depth = 0.0f;
  // DepthNormals: also the depth-and-normals texture of its meshes (engine/render/mesh_pass.h).
  DepthTextureMode depthTextureMode = DepthTextureMode::None;

  template <class V>
  void fields(V& v) {
    v("orthographic", orthographic);
    v("orthographicSize", orthographicSize);
    v("fieldOfView", fieldOfView);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("backgroundColor", backgroundColor);
    v("depth", depth);
    v("depthTextureMode", depthTextureMode);
  }

  // World space to clip space for an image of `aspect` (width / height).
  glm::mat4 ViewProjection(float aspect) const;
};

template <>
struct EnumNames<Camera::DepthTextureMode> {
  static constexpr std::array<std::string_view, 2> cNames{"None", "DepthNormals"};
};

}  // namespace tov
