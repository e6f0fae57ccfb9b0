// A demo that fills the view with a cloud of coloured cubes without making any scene
// objects: every frame it submits one mesh draw per cube, placed, sized and turned by
// Perlin noise of the cube's index, and it slowly spins its own object, which turns the
// whole cloud about the world origin (the object's position and scale play no part).
#pragma once

#include <memory>
#include <vector>

#include "engine/render/material_ref.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace tov {

class Cubes : public Component {
 public:
  static constexpr float cSpread = 30.0f;

  int num = 100;
  MeshRef mesh;
  MaterialRef mat;
  float rotateSpeed = 8.0f;  // degrees per second about each of the object's axes
  bool isAnim = true;

  template <class V>
  void fields(V& v) {
    v("num", num);
    v("mesh", mesh);
    v("mat", mat);
    v("rotateSpeed", rotateSpeed);
    v("isAnim", isAnim);
  }

  // Makes the three coloured copies of `mat`; a mesh or material left none is logged and
  // the cloud is not drawn (the object still spins).
  void Start() override;
  void Update() override;

 private:
  std::vector<std::unique_ptr<Material>> mats_;
};

}  // namespace tov
