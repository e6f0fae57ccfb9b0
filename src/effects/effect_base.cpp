#include "src/effects/effect_base.h"

#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"

namespace tov {

Material* EffectBase::material() {
  InitShader();
  if (!m_Material && shader) m_Material = std::make_unique<Material>(shader.Shared());
  return m_Material.get();
}

void EffectBase::InitShader() {
  if (!shader) shader = ShaderRef(Shader::Find(shaderName));
}

void EffectBase::OnDisable() { m_Material.reset(); }

void EffectBase::Awake() {
  if (Graphics::SupportsImageEffects()) {
    InitShader();
    if (shader && shader.Get()->IsSupported()) return;
  }
  SetEnabled(false);
}

void EffectBase::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
  Material* mat = material();
  if (!mat) return;
  UpdateParams();
  RenderTexture* current = &Graphics::GetTemporary(source.Width(), source.Height());
  Graphics::Blit(source, *current);
  for (int pass = 0; pass < mat->PassCount(); ++pass) {
    RenderTexture& next = Graphics::GetTemporary(current->Width(), current->Height());
    Graphics::Blit(*current, next, *mat, pass);
    Graphics::ReleaseTemporary(*current);
    current = &next;
  }
  Graphics::Blit(*current, destination);
  Graphics::ReleaseTemporary(*current);
}

}  // namespace tov
