// Compiling and linking GLSL ES 3.00 programs, and what a linked program declares. Shared
// by the shader files and the renderer's built-in programs. Needs a GL context.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tov {

// One active uniform of a linked program, arrays by their first element.
struct ProgramUniform {
  std::string name;  // without a trailing "[0]"
  int location = -1;
  unsigned type = 0;  // GL_FLOAT, GL_FLOAT_VEC4, GL_SAMPLER_2D, ...
};

// The linked program, or 0 with `error` set to the stage that failed and the compiler's
// or linker's message.
unsigned LinkProgram(std::string_view vertexSource, std::string_view fragmentSource, std::string& error);
// Every active uniform of `program`.
std::vector<ProgramUniform> ActiveUniforms(unsigned program);

}  // namespace tov
