#include "engine/render/gl_program.h"

#include <GLES3/gl3.h>

namespace tov {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  std::string log(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) {
    if (isProgram) {
      glGetProgramInfoLog(object, length, nullptr, log.data());
    } else {
      glGetShaderInfoLog(object, length, nullptr, log.data());
    }
  }
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n' || log.back() == ' ')) log.pop_back();
  return log.empty() ? "(no message)" : log;
}

GLuint CompileStage(GLenum stage, std::string_view source) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.data();
  const auto length = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  return shader;
}

// Why a stage did not compile, or "" when it did.
std::string StageError(GLuint shader, GLenum stage) {
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return "";
  return std::string(stage == GL_VERTEX_SHADER ? "the vertex stage" : "the fragment stage") +
         " does not compile: " + InfoLog(shader, false);
}

}  // namespace

// Each status asked for waits on the GPU (in a browser, a round trip to its GPU process):
// only the link's is asked for unless it failed, and then the stages' tell why.
unsigned LinkProgram(std::string_view vertexSource, std::string_view fragmentSource, std::string& error) {
  const GLuint vertex = CompileStage(GL_VERTEX_SHADER, vertexSource);
  const GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, fragmentSource);
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = StageError(vertex, GL_VERTEX_SHADER);
    if (error.empty()) error = StageError(fragment, GL_FRAGMENT_SHADER);
    if (error.empty()) error = "the program does not link: " + InfoLog(program, true);
    glDeleteProgram(program);
    program = 0;
  }
  // A linked program keeps what it needs; the stages can go.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  return program;
}

std::vector<ProgramUniform> ActiveUniforms(unsigned program) {
  GLint count = 0;
  GLint longest = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
  std::vector<ProgramUniform> uniforms;
  std::string name(static_cast<std::size_t>(longest > 0 ? longest : 1), '\0');
  for (GLint i = 0; i < count; ++i) {
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program, static_cast<GLuint>(i), longest, &length, &size, &type, name.data());
    ProgramUniform u;
    u.name.assign(name.data(), static_cast<std::size_t>(length));
    u.type = type;
    u.location = glGetUniformLocation(program, u.name.c_str());
    if (u.name.size() > 3 && u.name.compare(u.name.size() - 3, 3, "[0]") == 0) u.name.resize(u.name.size() - 3);
    // Members of uniform blocks have no location; materials cannot set them.
    if (u.location >= 0) uniforms.push_back(std::move(u));
  }
  return uniforms;
}

}  // namespace tov
