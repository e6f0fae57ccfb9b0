/*
 * Owns the GL objects behind full-screen drawing and publishes itself through gCurrent for as long
 * as it lives. Copy and Draw each choose the blend state and bind a program, then hand over to
 * DrawQuad, which binds the target and the source, fills in the two source uniforms and draws the
 * strip. Because DrawQuad sets uniforms on whatever program is bound, the program must be bound
 * first. Textures registered by name are only remembered here, and the destructor does not delete
 * them.
 */
#include "engine/render/graphics_device.h"

#include <GLES3/gl3.h>

#include <cassert>
#include <stdexcept>

#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"

namespace tov {
namespace {

GraphicsDevice* gCurrent = nullptr;
// Incremented before use, so the first device gets id 1 and 0 stays free to mean "no device".
std::uint64_t gLastId = 0;

// Two triangles as a strip over clip space; attribute 0 of the full-screen vertex shader.
constexpr float cQuad[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

GraphicsDevice::GraphicsDevice() : id_(++gLastId) {
  assert(!gCurrent && "GraphicsDevice: only one may exist at a time");
  gCurrent = this;
  glGenBuffers(1, &quadBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof cQuad, cQuad, GL_STATIC_DRAW);
  glGenVertexArrays(1, &quadArray_);
  glBindVertexArray(quadArray_);
  glEnableVertexAttribArray(0);
  // The attribute records the buffer bound to GL_ARRAY_BUFFER at this moment, so quadBuffer_ must
  // still be bound here. Later draws then need only the vertex array.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindVertexArray(0);

  const unsigned char blank[4] = {0, 0, 0, 0};
  glGenTextures(1, &blankTexture_);
  glBindTexture(GL_TEXTURE_2D, blankTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, blank);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  copy_ = Shader::FromSource("built-in copy", "#pass\nvoid main() { fragColor = texture(_MainTex, vUv); }\n");
  // A constructor that throws never runs its destructor, so the GL names are deleted and gCurrent
  // is cleared by hand. Left set, it would point at a dead object and trip the assert in the next
  // construction.
  if (!copy_->IsSupported()) {
    gCurrent = nullptr;
    glDeleteBuffers(1, &quadBuffer_);
    glDeleteVertexArrays(1, &quadArray_);
    glDeleteTextures(1, &blankTexture_);
    throw std::runtime_error("the built-in copy program does not compile on this device (see the log)");
  }
}

GraphicsDevice::~GraphicsDevice() {
  // Temporaries and the copy program check the live id as they go, so they go first.
  pool_ = RenderTexturePool();
  copy_.reset();
  glDeleteBuffers(1, &quadBuffer_);
  glDeleteVertexArrays(1, &quadArray_);
  glDeleteTextures(1, &blankTexture_);
  gCurrent = nullptr;
}

GraphicsDevice* GraphicsDevice::Current() { return gCurrent; }

std::uint64_t GraphicsDevice::CurrentId() { return gCurrent ? gCurrent->id_ : 0; }

void GraphicsDevice::Copy(const RenderTexture& source, RenderTexture& target, bool blend) {
  if (blend) {
    glEnable(GL_BLEND);
    // The source colour already includes its alpha, hence GL_ONE. Half-transparent red (0.5, 0, 0,
    // 0.5) over opaque blue (0, 0, 1, 1) gives (0.5, 0, 0.5, 1).
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  const Shader::Pass& pass = copy_->PassAt(0);
  glUseProgram(pass.program);
  DrawQuad(source, target, pass.mainTex, pass.texelSize);
}

void GraphicsDevice::Draw(const RenderTexture& source, RenderTexture& target, const Material& material, int pass) {
  const Shader::Pass& p = material.GetShader().PassAt(pass);
  // Program 0 marks a pass that cannot be drawn, and the image is passed on unchanged instead.
  if (!p.program) return Copy(source, target, false);
  glDisable(GL_BLEND);
  // Material textures start at unit 1 because DrawQuad puts the source on unit 0.
  material.Apply(pass, 1);
  DrawQuad(source, target, p.mainTex, p.texelSize);
}

void GraphicsDevice::DrawQuad(const RenderTexture& source, RenderTexture& target, int mainTex, int texelSize) {
  assert(source.ColorTexture() != 0 && "Graphics::Blit: the screen cannot be read as a source");
  assert(&source != &target && "Graphics::Blit: a target cannot be drawn from itself");
  glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer());
  glViewport(0, 0, target.Width(), target.Height());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, source.ColorTexture());
  if (mainTex >= 0) glUniform1i(mainTex, 0);
  // A negative location means the program has no such uniform. For a 200x100 source the value sent
  // is (0.005, 0.01, 200, 100).
  if (texelSize >= 0) {
    const auto w = static_cast<float>(source.Width());
    const auto h = static_cast<float>(source.Height());
    glUniform4f(texelSize, 1.0f / w, 1.0f / h, w, h);
  }
  // The screen stays opaque: a draw onto it writes colour only, so a last effect pass
  // written straight onto it leaves what laying its image over opaque black would.
  const bool screen = target.ColorTexture() == 0;
  if (screen) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  glBindVertexArray(quadArray_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
  // The colour mask is global GL state; left as it was, later draws into textures would lose their
  // alpha.
  if (screen) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  ++blits_;
}

void GraphicsDevice::SetGlobalTexture(std::string_view name, unsigned texture) {
  // An existing name is overwritten, so each name appears once. Storing 0 has the same effect as
  // never setting it, since GlobalTexture returns 0 for unknown names.
  for (auto& [n, t] : globalTextures_) {
    if (n == name) {
      t = texture;
      return;
    }
  }
  globalTextures_.emplace_back(std::string(name), texture);
}

unsigned GraphicsDevice::GlobalTexture(std::string_view name) const {
  for (const auto& [n, t] : globalTextures_) {
    if (n == name) return t;
  }
  return 0;
}

int GraphicsDevice::TakeBlitCount() {
  int count = blits_;
  blits_ = 0;
  return count;
}

}  // namespace tov
