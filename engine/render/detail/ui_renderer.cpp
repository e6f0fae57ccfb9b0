/*
 * Turns a list of screen-space quads into one vertex buffer and a list of runs, then draws the
 * runs in list order with premultiplied blending. Draw first builds both lists on the CPU, then
 * uploads the vertices and the changed atlas rows, then sets state and issues the draws. Texture
 * unit 0 carries the sprite textures and unit 1 the glyph atlas. The constructor records the
 * vertex layout in the vertex array, so the Vertex struct, the attribute setup and the shader's
 * inputs have to change together. The GL objects belong to the device that was current at
 * construction.
 */
#include "engine/render/detail/ui_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/render/font.h"
#include "engine/render/gl_program.h"
#include "engine/render/graphics_device.h"
#include "engine/render/quad_indices.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "engine/render/ui_quad.h"

namespace tov {
namespace {

// Positions arrive in pixels from the top left and y is flipped for clip space: on a screen 800 by
// 600, (400, 0) becomes (0, 1), the middle of the top edge.
constexpr const char* cVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec2 aExtent;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aOutlineColor;
layout(location = 6) in vec3 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
out vec2 vExtent;
out vec4 vColor;
out vec4 vOutlineColor;
flat out vec3 vShape;
void main() {
  vUv = aUv;
  vLocal = aLocal;
  vExtent = aExtent;
  vColor = aColor;
  vOutlineColor = aOutlineColor;
  vShape = aShape;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// One program per kind of quad, so that no pixel pays for another kind's work (a
// full-screen box pays for no texture or field). Boxes and glyphs are distances to an edge in screen
// pixels (positive inside), so edges stay one pixel soft at every size. Output is
// premultiplied, like every image here.
constexpr const char* cFragmentHead = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
uniform sampler2D uField;
in vec2 vUv;
in vec2 vLocal;
in vec2 vExtent;
in vec4 vColor;
in vec4 vOutlineColor;
flat in vec3 vShape;
out vec4 fragColor;
vec4 Premultiplied(vec4 c) { return vec4(c.rgb * c.a, c.a); }
// The outline's colour, then the fill's, by how far inside the shape and its fill lie.
vec4 Shaded(float inside, float fillInside) {
  float shape = clamp(inside + 0.5, 0.0, 1.0);
  float fill = clamp(fillInside + 0.5, 0.0, 1.0);
  return mix(Premultiplied(vOutlineColor), Premultiplied(vColor), fill) * shape;
}
)";

// The texel is tinted first and premultiplied by the product's alpha, so fading the tint fades the
// colour with it.
constexpr const char* cSpriteFragment = R"(
void main() { fragColor = Premultiplied(texture(uTexture, vUv) * vColor); }
)";

// The radius is held to half the shorter side, so a larger one gives round ends. With half size
// (50, 20) and radius 8, the point (50, 0) has q = (8, -12) and inside = 8 - 8 - 0 = 0, on the
// edge, where Shaded gives half coverage; the centre has q = (-42, -12) and inside = 8 - 0 + 12 =
// 20.
constexpr const char* cBoxFragment = R"(
void main() {
  float radius = min(vShape.y, min(vExtent.x, vExtent.y));
  vec2 q = abs(vLocal) - (vExtent - vec2(radius));
  float inside = radius - length(max(q, 0.0)) - min(max(q.x, q.y), 0.0);
  fragColor = Shaded(inside, inside - vShape.z);  // a box's outline lies inside its edge
}
)";

// Both constants must match Font::cOnEdge and Font::cPerPixel. A byte of 192 lies 64 / 21.33 = 3
// field pixels inside, which at a field scale of 0.5 is 1.5 screen pixels. The field bottoms out
// at byte 0, 6 field pixels outside, so an outline wider than 6 times the scale would colour the
// quad out to its border.
constexpr const char* cGlyphFragment = R"(
const float cOnEdge = 128.0;
const float cPerPixel = 128.0 / 6.0;
void main() {
  float fillInside = (texture(uField, vUv).r * 255.0 - cOnEdge) / cPerPixel * vShape.y;
  fragColor = Shaded(fillInside + vShape.z, fillInside);  // a glyph's outline lies around it
}
)";

}  // namespace

UiRenderer::UiRenderer() : device_(GraphicsDevice::CurrentId()) {
  // Both arrays follow the order of UiQuad::Kind's values, because Draw picks a program by casting
  // the kind to an index.
  const char* kindNames[cKinds] = {"sprite", "box", "glyph"};
  const char* fragments[cKinds] = {cSpriteFragment, cBoxFragment, cGlyphFragment};
  for (int k = 0; k < cKinds; ++k) {
    std::string error;
    Program& program = programs_[k];
    program.id = LinkProgram(cVertex, std::string(cFragmentHead) + fragments[k], error);
    // A constructor that throws gets no destructor call, so the programs already linked are
    // deleted here. Those not reached yet still have id 0, which glDeleteProgram ignores.
    if (!program.id) {
      for (Program& built : programs_) glDeleteProgram(built.id);
      throw std::runtime_error(std::string("the UI ") + kindNames[k] + " program: " + error);
    }
    // A uniform that a program does not use, such as either sampler in the box program, gets
    // location -1; setting it later does nothing.
    program.screen = glGetUniformLocation(program.id, "uScreen");
    program.texture = glGetUniformLocation(program.id, "uTexture");
    program.field = glGetUniformLocation(program.id, "uField");
  }

  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  // The vertex array has to be bound before the index buffer and the attributes, since it records
  // both.
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  auto floats = [&](GLuint location, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
  };
  // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
  auto bytes = [&](GLuint location, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offset));
  };
  floats(0, 2, offsetof(Vertex, position));
  floats(1, 2, offsetof(Vertex, uv));
  floats(2, 2, offsetof(Vertex, local));
  floats(3, 2, offsetof(Vertex, extent));
  bytes(4, offsetof(Vertex, color));
  bytes(5, offsetof(Vertex, outlineColor));
  // Reads kind, shape and outline as one vec3, so these three floats must stay adjacent and in
  // this order.
  floats(6, 3, offsetof(Vertex, kind));
  glBindVertexArray(0);
}

UiRenderer::~UiRenderer() {
  // Under another device these ids could name someone else's objects, so nothing is deleted.
  if (device_ != GraphicsDevice::CurrentId()) return;
  for (Program& program : programs_) glDeleteProgram(program.id);
  glDeleteVertexArrays(1, &vertexArray_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
  if (atlas_) glDeleteTextures(1, &atlas_);
}

void UiRenderer::UploadAtlas(Font& font) {
  glActiveTexture(GL_TEXTURE1);
  // A change of font refills the same texture name with the whole atlas; otherwise only the dirty
  // rows are sent.
  if (!atlas_ || atlasFont_ != &font) {
    if (!atlas_) glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::cAtlasSize, Font::cAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.AtlasPixels());
    atlasFont_ = &font;
    // The full upload already holds any rows still marked as changed.
    font.ClearDirty();
  } else {
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // For dirty rows [40, 95) this sends 55 full-width rows, starting at byte 40 * 1024 = 40960.
    if (font.DirtyBottom() > font.DirtyTop()) {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, font.DirtyTop(), Font::cAtlasSize, font.DirtyBottom() - font.DirtyTop(),
                      GL_RED, GL_UNSIGNED_BYTE, font.AtlasPixels() + font.DirtyTop() * Font::cAtlasSize);
      font.ClearDirty();
    }
  }
  glActiveTexture(GL_TEXTURE0);
}

int UiRenderer::Draw(std::span<const UiQuad> quads, Font* font, RenderTexture& target) {
  if (quads.empty()) return 0;
  // Clearing keeps the capacity, so a frame no larger than an earlier one reuses its memory.
  vertices_.clear();
  runs_.clear();
  for (const UiQuad& quad : quads) {
    const std::uint8_t color[4] = {ColorByte(quad.color.r), ColorByte(quad.color.g), ColorByte(quad.color.b),
                                   ColorByte(quad.color.a)};
    const std::uint8_t outline[4] = {ColorByte(quad.outlineColor.r), ColorByte(quad.outlineColor.g),
                                     ColorByte(quad.outlineColor.b), ColorByte(quad.outlineColor.a)};
    const glm::vec2 extent = (quad.max - quad.min) * 0.5f;
    const float kind = static_cast<float>(static_cast<int>(quad.kind));
    const float shape = quad.kind == UiQuad::Kind::Glyph ? quad.fieldScale : quad.radius;
    // The signs sx and sy put the corner at plus or minus the half size, so the interpolated local
    // position is the pixel's offset from the centre.
    auto corner = [&](float x, float y, float u, float v, float sx, float sy) {
      Vertex& vertex = vertices_.emplace_back();
      vertex.position = {x, y};
      vertex.uv = {u, v};
      vertex.local = {sx * extent.x, sy * extent.y};
      vertex.extent = extent;
      std::copy_n(color, 4, vertex.color);
      std::copy_n(outline, 4, vertex.outlineColor);
      vertex.kind = kind;
      vertex.shape = shape;
      vertex.outline = quad.outline;
    };
    corner(quad.min.x, quad.min.y, quad.uv0.x, quad.uv0.y, -1.0f, -1.0f);
    corner(quad.max.x, quad.min.y, quad.uv1.x, quad.uv0.y, 1.0f, -1.0f);
    corner(quad.max.x, quad.max.y, quad.uv1.x, quad.uv1.y, 1.0f, 1.0f);
    corner(quad.min.x, quad.max.y, quad.uv0.x, quad.uv1.y, -1.0f, 1.0f);

    // The quad's place in the buffer, counted after its four vertices went in: the first gives 4 /
    // 4 - 1 = 0.
    const auto index = static_cast<std::uint32_t>(vertices_.size() / 4 - 1);
    // Other kinds compare as null, so a texture left set on a box or glyph cannot split a run.
    const Texture* texture = quad.kind == UiQuad::Kind::Sprite ? quad.texture : nullptr;
    // A quad joins the last run or starts a new one, never an earlier run, because blending
    // depends on order. Box, box, sprite, sprite (same texture), box gives three runs, with first
    // 0, 2, 4 and count 2, 2, 1.
    if (!runs_.empty() && runs_.back().kind == quad.kind && runs_.back().texture == texture) {
      ++runs_.back().count;
    } else {
      runs_.push_back({quad.kind, texture, index, 1});
    }
  }

  ReserveQuadIndices(vertexArray_, indexBuffer_, indexCapacity_, vertices_.size() / 4);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // Respecifying the whole buffer lets the driver hand out fresh storage instead of waiting for
  // draws that still read the old one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  // Must come before the draws, so that glyphs rasterised while this frame's text was laid out are
  // in the texture.
  if (font) UploadAtlas(*font);

  glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer());
  glViewport(0, 0, target.Width(), target.Height());
  glEnable(GL_BLEND);
  // The shaders have already multiplied by alpha, so the source factor is one: half-transparent
  // red (0.5, 0, 0, 0.5) over white gives (1, 0.5, 0.5).
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Uniforms belong to each program, and the target's size may differ between calls, so all
  // programs are set.
  for (Program& program : programs_) {
    glUseProgram(program.id);
    glUniform2f(program.screen, static_cast<float>(target.Width()), static_cast<float>(target.Height()));
    glUniform1i(program.texture, 0);
    glUniform1i(program.field, 1);
  }
  glActiveTexture(GL_TEXTURE1);
  // Without a font in this call, an atlas from an earlier one stays in use.
  glBindTexture(GL_TEXTURE_2D, atlas_ ? atlas_ : GraphicsDevice::Current()->BlankTexture());
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertexArray_);
  for (const Run& run : runs_) {
    glUseProgram(programs_[static_cast<int>(run.kind)].id);
    if (run.kind == UiQuad::Kind::Sprite)
      glBindTexture(GL_TEXTURE_2D, run.texture ? run.texture->GlHandle() : GraphicsDevice::Current()->BlankTexture());
    // Each quad takes six 32-bit indices, so a run whose first quad is 2 starts at byte 2 * 6 * 4
    // = 48.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(run.first) * 6 * sizeof(std::uint32_t)));
  }
  // Unbound so that a later index buffer binding elsewhere does not alter this vertex array.
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  return static_cast<int>(runs_.size());
}

}  // namespace tov
