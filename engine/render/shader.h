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
// and a built-in vertex shader that covers the target. Compiler messages give the file's
// own line numbers. Material parameters are uniforms of the same name: float (also int or
// bool), vec2 to vec4 (from a vector's first components), or sampler2D; a uniform the
// material has not set reads as zero, an unset sampler as transparent black.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/gl_program.h"

namespace tov {

struct AssetContext;

class Shader {
 public:
  // The shader of that name under the asset root of `assets`, read and compiled once per run
  // and shared; nullptr if there is no such file. A shader that fails to compile is logged
  // with its name, pass and the compiler's message and then reported as not supported.
  // Without a GL context (headless runs that do not draw) a shader whose file exists is
  // returned unsupported, so the effects using it switch themselves off.
  static std::shared_ptr<Shader> Find(AssetContext& assets, const std::string& name);
  // Compiles `text`, written in the file format above, under `name` (not cached).
  static std::shared_ptr<Shader> FromSource(std::string name, std::string_view text);

  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;
  ~Shader();

  const std::string& Name() const { return name_; }
  // Every pass compiled and linked on this device.
  bool IsSupported() const { return supported_; }
  // The passes in the file, whether or not they compiled.
  int PassCount() const { return static_cast<int>(passes_.size()); }
  // The GL program of `pass`, 0 when unsupported; std::out_of_range past the last pass.
  unsigned Program(int pass) const { return PassAt(pass).program; }

  // What a compiled pass declares, for the renderer and materials.
  struct Pass {
    unsigned program = 0;
    int mainTex = -1;                        // _MainTex's location, -1 when the pass does not read it
    int texelSize = -1;                      // _MainTex_TexelSize's location
    std::vector<ProgramUniform> parameters;  // every other active uniform
  };
  // std::out_of_range naming the shader past the last pass.
  const Pass& PassAt(int pass) const;

 private:
  friend class ShaderCompiler;
  Shader() = default;
  std::string name_;
  std::vector<Pass> passes_;
  bool supported_ = false;
  std::uint64_t device_ = 0;  // the GraphicsDevice its programs belong to
};

}  // namespace tov
