/*
 * Turns shader text into linked GL programs, one for each `#pass`. Shader::Find reads a named file
 * once and caches the outcome, while FromSource takes text directly; both go through
 * ShaderCompiler::Compile, which splits the text, puts the prelude and shared code before each
 * pass, links it and sorts its uniforms. Failures of a source are logged and leave an unsupported
 * shader instead of throwing. Programs are tied to the graphics device they were made on, and
 * Release checks that before deleting them.
 */
#include "engine/render/shader.h"

#include <GLES3/gl3.h>

#include <stdexcept>

#include "engine/assets/asset_context.h"
#include "engine/io/checked_file.h"
#include "engine/log/log.h"
#include "engine/render/graphics_device.h"
#include "engine/render/render_assets.h"

namespace tov {
namespace {

// Far more than any effect uses; each pass is a program to compile and link.
constexpr std::size_t cMaxPasses = 32;

// Attribute 0 is the full-screen quad of GraphicsDevice.
constexpr const char* cFullScreenVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
out vec2 vUv;
void main() {
  vUv = aPosition * 0.5 + 0.5;
  gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

constexpr const char* cPrelude = R"(#version 300 es
precision highp float;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
in vec2 vUv;
out vec4 fragColor;
)";

// Blanks may come before the marker, and the character after it must end the word: "  #pass //
// blur" counts, "#passes" does not.
bool IsPassLine(std::string_view line) {
  std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos || line.compare(start, 5, "#pass") != 0) return false;
  std::size_t after = start + 5;
  return after == line.size() || line[after] == ' ' || line[after] == '\t' || line[after] == '/';
}

// A file split at its `#pass` lines, with the line each part starts on.
struct ShaderText {
  struct Part {
    std::string code;
    int firstLine = 1;
  };
  Part shared;
  std::vector<Part> passes;
};

// Goes through the text line by line, adding each line to the current part, which is the shared
// one until the first `#pass`. The marker lines themselves go into no part.
ShaderText Split(std::string_view text) {
  ShaderText split;
  ShaderText::Part* part = &split.shared;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Files with CRLF line ends give the same code as those with LF.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++lineNumber;
    if (IsPassLine(line)) {
      split.passes.push_back({{}, lineNumber + 1});
      // Growing the vector can move its parts, so the pointer is taken anew after every push_back.
      part = &split.passes.back();
    } else {
      part->code.append(line);
      part->code.push_back('\n');
    }
    start = end + 1;
  }
  return split;
}

}  // namespace

class ShaderCompiler {
 public:
  // `where` names the source in messages.
  static std::shared_ptr<Shader> Compile(std::string name, std::string_view text, const std::string& where) {
    std::shared_ptr<Shader> shader(new Shader());
    shader->name_ = std::move(name);
    const ShaderText split = Split(text);
    if (split.passes.size() > cMaxPasses) {
      Log::Error("shader \"" + shader->name_ + "\" (" + where + "): " + std::to_string(split.passes.size()) +
                 " passes, more than " + std::to_string(cMaxPasses) + "; effects using it are switched off");
      return shader;
    }
    // Sized before anything is compiled, so PassCount is right even when there is no device or a
    // pass fails; such passes keep program 0.
    shader->passes_.resize(split.passes.size());
    shader->device_ = GraphicsDevice::CurrentId();
    if (!shader->device_) return shader;
    for (std::size_t i = 0; i < split.passes.size(); ++i) {
      // #line keeps the compiler's line numbers those of the file.
      std::string source = std::string(cPrelude) + "#line 1\n" + split.shared.code + "#line " +
                           std::to_string(split.passes[i].firstLine) + "\n" + split.passes[i].code;
      std::string error;
      const unsigned program = LinkProgram(cFullScreenVertex, source, error);
      if (!program) {
        Log::Error("shader \"" + shader->name_ + "\" (" + where + ") pass " + std::to_string(i) + ": " + error +
                   "; effects using it are switched off");
        // Earlier passes may have linked already. Their programs go too, so a shader has either
        // all of its programs or none.
        Release(*shader);
        return shader;
      }
      Shader::Pass& pass = shader->passes_[i];
      pass.program = program;
      for (ProgramUniform& u : ActiveUniforms(program)) {
        if (u.name == "_MainTex") {
          pass.mainTex = u.location;
        } else if (u.name == "_MainTex_TexelSize") {
          pass.texelSize = u.location;
        } else {
          pass.parameters.push_back(std::move(u));
        }
      }
    }
    // A file without `#pass` gets here as well, the loop having had nothing to do: it is supported
    // and has no passes.
    shader->supported_ = true;
    return shader;
  }

  // Program numbers mean something only on the device that made them, so on another one they are
  // forgotten, not deleted. Resetting each pass makes a second call harmless, as when the
  // destructor follows a failed Compile.
  static void Release(Shader& shader) {
    if (shader.device_ == GraphicsDevice::CurrentId()) {
      for (Shader::Pass& pass : shader.passes_) {
        if (pass.program) glDeleteProgram(pass.program);
      }
    }
    for (Shader::Pass& pass : shader.passes_) pass = Shader::Pass();
    shader.supported_ = false;
  }
};

std::shared_ptr<Shader> Shader::Find(AssetContext& assets, const std::string& name) {
  auto& cache = assets.render.shaders;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  const std::string relative = "shaders/" + name + ".glsl";
  const std::filesystem::path file = assets.root / relative;
  std::shared_ptr<Shader> shader;
  std::error_code error;
  // A shader that is not there is no error: its effects switch off.
  if (std::filesystem::exists(file, error)) {
    try {
      shader = ShaderCompiler::Compile(name, ReadCheckedFile(file, FileKind::Shader), relative);
    } catch (const FileReadError& e) {
      Log::Error(std::string("shader ") + e.what() + "; effects using it are switched off");
    }
  }
  // A null result is cached too: a missing or unreadable file is tried, and logged, once per
  // cache.
  cache.emplace(name, shader);
  return shader;
}

std::shared_ptr<Shader> Shader::FromSource(std::string name, std::string_view text) {
  // Built before the call, because `name` is moved from in its arguments.
  std::string where = "source of " + name;
  return ShaderCompiler::Compile(std::move(name), text, where);
}

Shader::~Shader() { ShaderCompiler::Release(*this); }

const Shader::Pass& Shader::PassAt(int pass) const {
  if (pass < 0 || pass >= PassCount())
    throw std::out_of_range("shader \"" + name_ + "\" has " + std::to_string(PassCount()) +
                            " passes; there is no pass " + std::to_string(pass));
  return passes_[static_cast<std::size_t>(pass)];
}

}  // namespace tov
