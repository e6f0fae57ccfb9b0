#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/game_object.h"

namespace tov {

glm::mat4 Camera::ViewProjection(float aspect) const {
  // GL looks down -z; the scene's cameras look down +z, so the view flips z.
  const glm::mat4 view =
      glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(GetGameObject().LocalToWorld());
  glm::mat4 projection;
  if (orthographic) {
    const float halfHeight = orthographicSize;
    const float halfWidth = halfHeight * aspect;
    projection = glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, nearClipPlane, farClipPlane);
  } else {
    projection = glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
  }
  return projection * view;
}

}  // namespace tov
