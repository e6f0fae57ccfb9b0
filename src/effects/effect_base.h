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
#include "src/effects/missing_input.h"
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

  // True when the fields as they are now make the shader change no pixel; the base: never.
  virtual bool IsIdentity() const { return false; }

  void Awake() override;
  // Sends the fields, then: a shader without passes or an IsIdentity effect is skipped.
  bool ImagePassIsIdentity() override;
  // Draws source through each pass in turn into destination: the first pass reads the
  // source, the last writes the destination, and passes between go through pool
  // temporaries (at most two held at once, all released before returning). Without a
  // material (the shader missing or failed) the image passes through, logged once.
  void OnRenderImage(RenderTexture& source, RenderTexture& destination) override;

 protected:
  std::string shaderName;

 private:
  std::unique_ptr<Material> material_;
  MissingInput missing_;
};

}  // namespace tov
