// The base of the full-screen shader effects on a camera. Each subclass names its shader in
// InitShader and sends its public fields as shader parameters in UpdateParams; the base
// owns the material and runs every pass of it over the camera's image on the image pass.
//
// An effect that cannot run (no image-effect support, no shader of its name, or a shader
// the device cannot run) disables itself silently when created; the scene is then drawn
// without it.
#pragma once

#include <memory>
#include <string>

#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "src/effects/shader_ref.h"

namespace tov {

class EffectBase : public Component {
 public:
  ShaderRef shader;  // looked up by shaderName while none; a scene may set it

  template <class V>
  void fields(V& v) {
    v("shaderName", shaderName);
    v("shader", shader);
  }

  // The effect's own material, made from `shader` on first use (after InitShader); nullptr
  // while there is no shader. Valid until the effect is disabled.
  Material* material();

  // Looks `shader` up by `shaderName` while it is none; subclasses set the name first.
  virtual void InitShader();
  // Destroys the material at once; the next use makes a fresh one with the shader's defaults.
  void OnDisable() override;
  // Sends the fields to material(); the base sends nothing.
  virtual void UpdateParams() {}

  void Awake() override;
  // Copies source into a temporary, draws it through each pass in turn (the pass count is
  // asked again before every pass), and copies the result into destination. Every
  // temporary is released before returning; at most two are held at once.
  void OnRenderImage(RenderTexture& source, RenderTexture& destination) override;

 protected:
  std::string shaderName;

 private:
  std::unique_ptr<Material> m_Material;
};

}  // namespace tov
