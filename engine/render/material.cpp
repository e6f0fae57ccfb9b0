/*
 * Keeps parameters by name on the CPU and turns them into GL uniforms only in Apply. The setters
 * write into one map per kind and note the name in order_. Apply walks the uniforms the pass
 * declares, not the parameters that were set, and picks the map to search by each uniform's GL
 * type. A value stored under the wrong kind is therefore not found, and the uniform gets its
 * default.
 */
#include "engine/render/material.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cassert>

#include "engine/render/graphics_device.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace tov {

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {
  assert(shader_ && "Material: made without a shader");
}

int Material::PassCount() const { return shader_->PassCount(); }

void Material::SetFloat(const std::string& name, float value) {
  floats_[name] = value;
  Remember(name);
}

void Material::SetVector(const std::string& name, glm::vec4 value) {
  vectors_[name] = value;
  Remember(name);
}

void Material::SetColor(const std::string& name, glm::vec4 value) { SetVector(name, value); }

void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
  // Each SetTexture overload replaces the whole entry, so at most one of the two sources is filled
  // in: here the shared texture, whose handle is looked up at draw time.
  textures_[name] = TextureParam{std::move(texture), 0};
  Remember(name);
}

void Material::SetTexture(const std::string& name, const RenderTexture& target) {
  // The GL name is read now and stored as a plain number. If the target later gets another colour
  // texture, this must be called again.
  textures_[name] = TextureParam{nullptr, target.ColorTexture()};
  Remember(name);
}

std::optional<float> Material::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  if (it == floats_.end()) return std::nullopt;
  return it->second;
}

std::optional<glm::vec4> Material::GetVector(const std::string& name) const {
  auto it = vectors_.find(name);
  if (it == vectors_.end()) return std::nullopt;
  return it->second;
}

void Material::Remember(const std::string& name) {
  // A name is listed once even if it is set again or set as several kinds; its first position
  // stays.
  if (std::find(order_.begin(), order_.end(), name) == order_.end()) order_.push_back(name);
}

void Material::Apply(int pass, int firstFreeTextureUnit) const {
  const Shader::Pass& p = shader_->PassAt(pass);
  // Nothing is bound in this case, so the previously used program stays current.
  // GraphicsDevice::Draw checks for it beforehand and copies instead.
  if (!p.program) return;
  glUseProgram(p.program);
  // Every declared uniform is sent, set or not: the program is shared by every material
  // of its shader and would otherwise keep another material's values.
  int unit = firstFreeTextureUnit;
  for (const ProgramUniform& u : p.parameters) {
    switch (u.type) {
      case GL_FLOAT:
      case GL_INT:
      case GL_BOOL: {
        auto it = floats_.find(u.name);
        const float value = it == floats_.end() ? 0.0f : it->second;
        if (u.type == GL_FLOAT) {
          glUniform1f(u.location, value);
        } else {
          // Integers and booleans share the float map, and the cast drops the fraction: 2.7 is
          // sent as 2.
          glUniform1i(u.location, static_cast<GLint>(value));
        }
        break;
      }
      case GL_FLOAT_VEC2:
      case GL_FLOAT_VEC3:
      case GL_FLOAT_VEC4: {
        auto it = vectors_.find(u.name);
        const glm::vec4 v = it == vectors_.end() ? glm::vec4(0.0f) : it->second;
        if (u.type == GL_FLOAT_VEC2) {
          glUniform2f(u.location, v.x, v.y);
        } else if (u.type == GL_FLOAT_VEC3) {
          glUniform3f(u.location, v.x, v.y, v.z);
        } else {
          glUniform4f(u.location, v.x, v.y, v.z, v.w);
        }
        break;
      }
      case GL_SAMPLER_2D: {
        auto it = textures_.find(u.name);
        GraphicsDevice* device = GraphicsDevice::Current();
        unsigned texture = device->BlankTexture();
        // An entry in the map always wins over the global texture, even when its handle is 0: a
        // sampler explicitly set to a null texture reads the blank one.
        if (it != textures_.end()) {
          const unsigned handle = it->second.texture ? it->second.texture->GlHandle() : it->second.glTexture;
          if (handle) texture = handle;
        } else if (const unsigned global = device->GlobalTexture(u.name)) {
          texture = global;
        }
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniform1i(u.location, unit);
        // Each sampler takes its own unit, in declaration-list order: starting from 1, two
        // samplers use units 1 and 2.
        ++unit;
        break;
      }
      default:
        break;  // matrices, integer vectors, other samplers: no material parameter sets them
    }
  }
  // Leaves unit 0 active, so a later bind that selects no unit does not replace the last sampler's
  // texture.
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace tov
