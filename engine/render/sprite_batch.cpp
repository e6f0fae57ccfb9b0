#include "engine/render/sprite_batch.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <stdexcept>

#include "engine/render/detail/texel_footprint.h"
#include "engine/render/gl_program.h"
#include "engine/render/graphics_device.h"
#include "engine/render/quad_indices.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace tov {
namespace {

constexpr const char* cVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// highp: at mediump a coordinate in a 2048-pixel atlas is off by up to half a texel.
constexpr const char* cFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

}  // namespace

SpriteBatch::SpriteBatch() : device_(GraphicsDevice::CurrentId()) {
  std::string error;
  program_ = LinkProgram(cVertex, cFragment, error);
  if (!program_) throw std::runtime_error("the sprite program: " + error);
  viewProjection_ = glGetUniformLocation(program_, "uViewProjection");
  texture_ = glGetUniformLocation(program_, "uTexture");

  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);

  glGenSamplers(1, &levelZeroSampler_);
  glSamplerParameteri(levelZeroSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(levelZeroSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(levelZeroSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(levelZeroSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

SpriteBatch::~SpriteBatch() {
  if (device_ != GraphicsDevice::CurrentId()) return;
  glDeleteSamplers(1, &levelZeroSampler_);
  glDeleteProgram(program_);
  glDeleteVertexArrays(1, &vertexArray_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
}

void SpriteBatch::Clear() {
  vertices_.clear();
  texelSteps_.clear();
  runs_.clear();
}

void SpriteBatch::WriteSprite(std::size_t slot, const Sprite& sprite, const glm::mat4& localToWorld, glm::vec4 color) {
  const glm::vec2 low = -sprite.pivot / sprite.pixelsPerUnit;
  const glm::vec2 high = (sprite.size - sprite.pivot) / sprite.pixelsPerUnit;
  const glm::vec3 origin(localToWorld[3]);
  const glm::vec3 right(localToWorld[0]);
  const glm::vec3 up(localToWorld[1]);
  const std::uint8_t rgba[4] = {ColorByte(color.r), ColorByte(color.g), ColorByte(color.b), ColorByte(color.a)};
  auto corner = [&](Vertex& v, float x, float y, float u, float w) {
    v = {origin + right * x + up * y, {u, w}, {rgba[0], rgba[1], rgba[2], rgba[3]}};
  };
  const glm::vec4 uv = sprite.uv;
  Vertex* quad = &vertices_[slot * 4];
  corner(quad[0], low.x, low.y, uv.x, uv.y);
  corner(quad[1], high.x, low.y, uv.z, uv.y);
  corner(quad[2], high.x, high.y, uv.z, uv.w);
  corner(quad[3], low.x, high.y, uv.x, uv.w);

  // The quad spans (high - low) units over (uv1 - uv0) of the texture's texels.
  const Texture& texture = *sprite.texture;
  const float texelsU = std::abs(uv.z - uv.x) * static_cast<float>(texture.Width());
  const float texelsV = std::abs(uv.w - uv.y) * static_cast<float>(texture.Height());
  TexelSteps& steps = texelSteps_[slot];
  steps.u = texelsU > 0.0f ? right * ((high.x - low.x) / texelsU) : glm::vec3(0.0f);
  steps.v = texelsV > 0.0f ? up * ((high.y - low.y) / texelsV) : glm::vec3(0.0f);
}

void SpriteBatch::Add(const Sprite& sprite, const glm::mat4& localToWorld, glm::vec4 color) {
  vertices_.resize(vertices_.size() + 4);
  texelSteps_.resize(texelSteps_.size() + 1);
  const auto index = static_cast<std::uint32_t>(texelSteps_.size() - 1);
  WriteSprite(index, sprite, localToWorld, color);

  const Texture* texture = sprite.texture.get();
  if (batching_ && !runs_.empty() && runs_.back().texture == texture) {
    ++runs_.back().sprites;
  } else {
    runs_.push_back({texture, index, 1});
  }
}

void SpriteBatch::Replace(std::size_t slot, const Sprite& sprite, const glm::mat4& localToWorld, glm::vec4 color) {
  assert(slot < SpriteCount() && "SpriteBatch::Replace: no sprite in that slot");
  WriteSprite(slot, sprite, localToWorld, color);
}

void SpriteBatch::Upload() {
  if (vertices_.empty()) return;
  ReserveQuadIndices(vertexArray_, indexBuffer_, indexCapacity_, SpriteCount());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // A new store each frame: the driver can hand out fresh memory while the last frame draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
}

bool SpriteBatch::RunSamplesLevelZero(const Run& run, const glm::mat4& viewProjection, glm::ivec2 targetSize) const {
  if (!levelZeroSampling_ || run.texture->GetFiltering() != Texture::Filtering::Mipmapped) return false;
  ScreenMap map;
  if (!OrthographicScreenMap(viewProjection, targetSize, map)) return false;
  for (std::uint32_t i = run.firstSprite; i < run.firstSprite + run.sprites; ++i) {
    if (!SamplesLevelZero(map, texelSteps_[i].u, texelSteps_[i].v)) return false;
  }
  return true;
}

int SpriteBatch::Draw(const glm::mat4& viewProjection, glm::ivec2 targetSize) const {
  if (runs_.empty()) return 0;
  glEnable(GL_BLEND);
  // Texture colours are straight alpha; the image keeps premultiplied colour, so cameras
  // and effects can lay it over other images.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, &viewProjection[0][0]);
  glUniform1i(texture_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertexArray_);
  for (const Run& run : runs_) {
    glBindTexture(GL_TEXTURE_2D, run.texture->GlHandle());
    glBindSampler(0, RunSamplesLevelZero(run, viewProjection, targetSize) ? levelZeroSampler_ : 0);
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(run.sprites * 6), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(run.firstSprite) * 6 * sizeof(std::uint32_t)));
  }
  glBindSampler(0, 0);
  glBindVertexArray(0);
  return static_cast<int>(runs_.size());
}

}  // namespace tov
