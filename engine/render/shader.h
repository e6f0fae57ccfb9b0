// Full-screen shaders looked up by name: "Custom/Twist" is assets/shaders/Custom/Twist.glsl.
//
// A shader file is GLSL ES 3.00 fragment code without a #version line. A line `#pass`
// starts the code of the next pass (0, 1, ...); the text before the first `#pass` is shared
// by every pass; a file without `#pass` has no passes (drawing through it copies). Each
// pass is compiled with this prelude:
//   #version 300 es
//   precision highp float;
//   uniform sampler2D _MainTex;       // the image being drawn
//   uniform vec4 _MainTex_TexelSize;  // 1/width, 1/height, width, height
//   in vec2 vUv;                      // 0..1, origin bottom left
//   out vec4 fragColor;
// Material parameters are uniforms of the same name: float, vec4, or sampler2D.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tov {

class Shader {
 public:
  // The shader of that name, compiled once and shared; nullptr if there is no such file. A
  // shader that fails to compile is logged with its name and the compiler's message and
  // then reported as not supported.
  static std::shared_ptr<Shader> Find(const std::string& name);

  ~Shader();
  const std::string& Name() const { return name_; }
  // Every pass compiled and linked on this device.
  bool IsSupported() const { return supported_; }
  int PassCount() const { return static_cast<int>(programs_.size()); }
  unsigned Program(int pass) const { return programs_.at(static_cast<std::size_t>(pass)); }

 private:
  friend class ShaderCompiler;
  Shader() = default;
  std::string name_;
  std::vector<unsigned> programs_;
  bool supported_ = false;
};

}  // namespace tov
