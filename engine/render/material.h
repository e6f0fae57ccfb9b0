// A shader plus named parameters (floats, four-float vectors, colours, textures) that are
// sent as uniforms when the material draws. Setting parameters needs no GL context.
// Parameters the shader does not declare are kept and ignored; uniforms the material has
// not set read as zero, samplers as the device's global texture of that name (the camera's
// depth-and-normals texture) or else transparent black.
#pragma once

#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tov {

class Shader;
class Texture;
class RenderTexture;

class Material {
 public:
  // `shader` must not be null (asserts).
  explicit Material(std::shared_ptr<Shader> shader);

  const Shader& GetShader() const { return *shader_; }
  const std::shared_ptr<Shader>& SharedShader() const { return shader_; }
  int PassCount() const;

  void SetFloat(const std::string& name, float value);
  void SetVector(const std::string& name, glm::vec4 value);
  void SetColor(const std::string& name, glm::vec4 value);
  void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);
  // A render target as a texture parameter; the target must outlive the next draw.
  void SetTexture(const std::string& name, const RenderTexture& target);

  // What was set, for tests and tools; nullopt when never set.
  std::optional<float> GetFloat(const std::string& name) const;
  std::optional<glm::vec4> GetVector(const std::string& name) const;
  bool HasTexture(const std::string& name) const { return textures_.count(name) != 0; }
  // Every parameter name set so far, in the order first set.
  const std::vector<std::string>& SetOrder() const { return order_; }

  // Binds `pass`'s program and sends every uniform it declares, textures on units from
  // `firstFreeTextureUnit` up (the renderer calls this). Needs a GL context.
  void Apply(int pass, int firstFreeTextureUnit) const;

 private:
  void Remember(const std::string& name);

  std::shared_ptr<Shader> shader_;
  std::map<std::string, float> floats_;
  std::map<std::string, glm::vec4> vectors_;
  struct TextureParam {
    std::shared_ptr<Texture> texture;
    unsigned glTexture = 0;
  };
  std::map<std::string, TextureParam> textures_;
  std::vector<std::string> order_;
};

}  // namespace tov
