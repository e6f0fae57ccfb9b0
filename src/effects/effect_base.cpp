/*
 * Ties a shader to a material made on demand and draws with it. Awake looks the shader up and
 * leaves the effect enabled only if the device can run it. Each image pass then gets the material,
 * sends the parameters through UpdateParams and blits its passes. OnDisable drops the material,
 * and the next call of material() makes another.
 */
#include "src/effects/effect_base.h"

#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace tov {

Material* EffectBase::material() {
  InitShader();
  if (!material_ && shader) material_ = std::make_unique<Material>(shader.Shared());
  return material_.get();
}

void EffectBase::InitShader() {
  if (!shader) shader = ShaderRef(Shader::Find(GetGameObject().GetRuntime().GetAssets(), shaderName));
}

void EffectBase::OnDisable() { material_.reset(); }

void EffectBase::Awake() {
  if (Graphics::SupportsImageEffects()) {
    InitShader();
    if (shader && shader.Get()->IsSupported()) return;
  }
  SetEnabled(false);
}

bool EffectBase::ImagePassIsIdentity() {
  Material* mat = material();
  if (!mat) return false;  // the pass says what is missing
  UpdateParams();          // also for chains that read the material (AfterEffectsMod)
  // With no passes there is nothing to draw, so the pass counts as identity whatever the fields
  // hold.
  return mat->PassCount() == 0 || IsIdentity();
}

void EffectBase::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
  Material* mat = material();
  if (!mat) return missing_.PassThrough(*this, "shaderName: no shader \"" + shaderName + "\"", source, destination);
  missing_.Clear();
  UpdateParams();
  Graphics::BlitAllPasses(source, destination, *mat);
}

}  // namespace tov
