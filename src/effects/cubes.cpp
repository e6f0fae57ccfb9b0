/*
 * Draws a cloud of cubes straight from their indices. Start makes the coloured materials that
 * Update draws with; Update first spins the object, then places the cubes using its rotation. The
 * noise takes only the index and `num`, so the cloud keeps its shape from frame to frame and just
 * the object's rotation moves it.
 */
#include "src/effects/cubes.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/log/log.h"
#include "engine/random/perlin.h"
#include "engine/render/graphics.h"
#include "engine/runtime/time_and_input.h"
#include "engine/scene/game_object.h"

namespace tov {
namespace {

glm::vec4 Color32(int r, int g, int b, int a) { return glm::vec4(r, g, b, a) / 255.0f; }

// Turns by Euler angles in degrees about the object's own axes: z first, then x, then y.
glm::quat EulerDegrees(glm::vec3 degrees) {
  const glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// Each parent's rotation is multiplied on the left, so the outermost one applies last.
glm::quat WorldRotation(const GameObject& object) {
  glm::quat rotation = object.transform.localRotation;
  for (const GameObject* parent = object.Parent(); parent; parent = parent->Parent())
    rotation = parent->transform.localRotation * rotation;
  return rotation;
}

}  // namespace

void Cubes::Start() {
  if (!mesh) Log::Error(GetGameObject().Path() + " Cubes: mesh is none; no cubes are drawn");
  if (!mat) {
    Log::Error(GetGameObject().Path() + " Cubes: mat is none; no cubes are drawn");
    return;
  }
  for (const glm::vec4 color : {Color32(50, 255, 100, 255), Color32(255, 50, 100, 255), Color32(255, 255, 255, 255)}) {
    // Copies, so that setting a colour leaves the scene's own material untouched.
    mats_.push_back(std::make_unique<Material>(*mat.Get()));
    mats_.back()->SetColor("_Color", color);
  }
}

void Cubes::Update() {
  GameObject& object = GetGameObject();
  if (isAnim) {
    const float step = Time().DeltaTime() * rotateSpeed;
    // Multiplying on the right turns about the object's own axes; at speed 8 a frame of 0.02 s
    // adds 0.16 degrees to each.
    object.transform.localRotation = object.transform.localRotation * EulerDegrees(glm::vec3(step));
  }
  if (!mesh || mats_.empty()) return;
  const glm::quat turn = WorldRotation(object);
  const glm::vec3 diagonal = glm::normalize(glm::vec3(0.5f));
  for (int i = 0; i < num; ++i) {
    const auto x = static_cast<float>(i);
    const float nx = PerlinNoise(x / 2.4f, 0.0f);
    const float ny = PerlinNoise(x / 5.6f, 0.25f);
    const float nz = PerlinNoise(x / 8.2f, 0.5f);
    // The added 0.01 keeps a cube from vanishing where the noise is 0.
    const float size = PerlinNoise(x / 3.4f, 0.5f) + 0.01f;
    // Noise of 0.7 becomes (0.7 - 0.5) * 30 = 6 units from the origin on that axis. The object's
    // rotation moves the position only; the cube's own orientation comes from the angle below.
    const glm::vec3 position = turn * ((glm::vec3(nx, ny, nz) - 0.5f) * cSpread);
    const float degrees = (PerlinNoise(x / static_cast<float>(num), 0.0f) - 0.5f) * 360.0f;
    const glm::mat4 matrix = glm::translate(glm::mat4(1.0f), position) *
                             glm::mat4_cast(glm::angleAxis(glm::radians(degrees), diagonal)) *
                             glm::scale(glm::mat4(1.0f), glm::vec3(size));
    // The test for 5 comes first, so cube 45 is green although 9 divides it too; 9 and 18 are red,
    // 1 and 2 white.
    const Material& material = i % 5 == 0 ? *mats_[0] : i % 9 == 0 ? *mats_[1] : *mats_[2];
    Graphics::DrawMesh(*mesh.Get(), matrix, material, 0);
  }
}

}  // namespace tov
