/*
 * Keeps sprites as quads in memory, copies changes to a GL buffer and draws them in the order they
 * were added. Each sprite owns a slot of four vertices, and neighbouring slots that can share a
 * draw call form a run with one texture. Add and AddHidden append slots; Replace and Hide rewrite
 * one in place and note it, so that Upload can send just the changed quads. Draw reads what the
 * last Upload sent, so Upload has to come between a change and the Draw that should show it.
 */
#include "engine/render/sprite_batch.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <glm/common.hpp>
#include <limits>
#include <stdexcept>

#include "engine/render/detail/texel_footprint.h"
#include "engine/render/gl_program.h"
#include "engine/render/graphics_device.h"
#include "engine/render/quad_indices.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace tov {
namespace {

// Both programs come from these, the veiled one with VEILED defined. Without a veil a
// pixel pays for no veil (on a software rasteriser any step more costs the wall's every
// fragment); with one, the veil's scale of the colour is taken per vertex, and each
// fragment only adds its colour (engine/render/detail/screen_veil.h; uVeil premultiplied).
constexpr const char* cVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
#ifdef VEILED
uniform vec4 uVeil;
#endif
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
#ifdef VEILED
  vColor = vec4(aColor.rgb * (1.0 - uVeil.a), aColor.a);
#else
  vColor = aColor;
#endif
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// highp: at mediump a coordinate in a 2048-pixel atlas is off by up to half a texel.
constexpr const char* cFragment = R"(
precision highp float;
uniform sampler2D uTexture;
#ifdef VEILED
uniform vec4 uVeil;
#endif
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
#ifdef VEILED
  fragColor = texture(uTexture, vUv) * vColor + vec4(uVeil.rgb, 0.0);
#else
  fragColor = texture(uTexture, vUv) * vColor;
#endif
}
)";

// More quads written than this go up as a whole store: one copy costs less than many calls.
constexpr std::size_t cMostQuadsUploadedApart = 64;

}  // namespace

SpriteBatch::SpriteBatch() : device_(GraphicsDevice::CurrentId()) {
  for (int veiled = 0; veiled < 2; ++veiled) {
    const std::string head = veiled ? "#version 300 es\n#define VEILED\n" : "#version 300 es\n";
    std::string error;
    Program& program = programs_[veiled];
    program.id = LinkProgram(head + cVertex, head + cFragment, error);
    if (!program.id) {
      // A constructor that throws gets no destructor call, so the plain program is deleted here
      // when the veiled one fails. If the plain one failed its id is 0, which GL ignores.
      glDeleteProgram(programs_[0].id);
      throw std::runtime_error(std::string(veiled ? "the veiled" : "the") + " sprite program: " + error);
    }
    program.viewProjection = glGetUniformLocation(program.id, "uViewProjection");
    program.texture = glGetUniformLocation(program.id, "uTexture");
    // The plain program declares no uVeil, so its location is -1; Draw sets the uniform for the
    // veiled one only.
    program.veil = glGetUniformLocation(program.id, "uVeil");
  }

  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  // Bound before the rest because it records the index buffer binding and the attribute layout,
  // which leaves Draw with just this one object to bind.
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  // Normalised: the shader sees bytes 0 to 255 as 0 to 1.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);

  // MarkWritten never lets the list grow beyond this, so noting a change allocates nothing.
  written_.reserve(cMostQuadsUploadedApart);

  // A minifying filter without mipmaps reads the base level alone. While bound, a sampler
  // overrides the texture's own filtering and wrapping.
  glGenSamplers(1, &levelZeroSampler_);
  glSamplerParameteri(levelZeroSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(levelZeroSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(levelZeroSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(levelZeroSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

SpriteBatch::~SpriteBatch() {
  // The objects went with their device; on a new one the same numbers could belong to something
  // else.
  if (device_ != GraphicsDevice::CurrentId()) return;
  glDeleteSamplers(1, &levelZeroSampler_);
  for (const Program& program : programs_) glDeleteProgram(program.id);
  glDeleteVertexArrays(1, &vertexArray_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
}

// The GL buffer is left as it is. Setting allWritten_ makes the next Upload send everything, even
// if the new sprite count equals the old one.
void SpriteBatch::Clear() {
  vertices_.clear();
  slots_.clear();
  runs_.clear();
  hidden_ = 0;
  allWritten_ = true;
  written_.clear();
}

// Places the quad around the pivot in local units, then moves it into the world. A 200x100 sprite
// with pivot (50, 0) at 100 pixels per unit reaches from (-0.5, 0) to (1.5, 1). It neither marks
// the slot as written nor adjusts hidden_; that is left to the callers.
void SpriteBatch::WriteSprite(std::size_t slot, const Sprite& sprite, const glm::mat4& localToWorld, glm::vec4 color) {
  const glm::vec2 low = -sprite.pivot / sprite.pixelsPerUnit;
  const glm::vec2 high = (sprite.size - sprite.pivot) / sprite.pixelsPerUnit;
  // The matrix's columns: the last is the position, the first two are the local axes with rotation
  // and scale in them. A sprite is flat, so the third is not needed.
  const glm::vec3 origin(localToWorld[3]);
  const glm::vec3 right(localToWorld[0]);
  const glm::vec3 up(localToWorld[1]);
  const std::uint8_t rgba[4] = {ColorByte(color.r), ColorByte(color.g), ColorByte(color.b), ColorByte(color.a)};
  auto corner = [&](Vertex& v, float x, float y, float u, float w) {
    v = {origin + right * x + up * y, {u, w}, {rgba[0], rgba[1], rgba[2], rgba[3]}};
  };
  const glm::vec4 uv = sprite.uv;
  Vertex* quad = &vertices_[slot * 4];
  // The corners go round from the bottom left, each with the matching corner of the uv rectangle.
  corner(quad[0], low.x, low.y, uv.x, uv.y);
  corner(quad[1], high.x, low.y, uv.z, uv.y);
  corner(quad[2], high.x, high.y, uv.z, uv.w);
  corner(quad[3], low.x, high.y, uv.x, uv.w);

  // The quad spans (high - low) units over (uv1 - uv0) of the texture's texels.
  const Texture& texture = *sprite.texture;
  const float texelsU = std::abs(uv.z - uv.x) * static_cast<float>(texture.Width());
  const float texelsV = std::abs(uv.w - uv.y) * static_cast<float>(texture.Height());
  // Stores how far one texel step goes in the world, for RunSamplesLevelZero. A sprite 128 texels
  // and 1.28 units wide, unscaled, gives 0.01 units along `right`. An empty uv range gives zero
  // instead of a division by zero.
  Slot& steps = slots_[slot];
  steps.u = texelsU > 0.0f ? right * ((high.x - low.x) / texelsU) : glm::vec3(0.0f);
  steps.v = texelsV > 0.0f ? up * ((high.y - low.y) / texelsV) : glm::vec3(0.0f);
  steps.hidden = false;
}

// Makes room for one sprite at the end and assigns it to a run; the caller has to fill the slot.
// It joins the last run if batching is on and the texture matches, or if joinAny is set; otherwise
// it starts a new run, so earlier runs are never reopened and the drawing order holds.
void SpriteBatch::Append(const Texture* texture, bool joinAny) {
  vertices_.resize(vertices_.size() + 4);
  slots_.resize(slots_.size() + 1);
  const auto index = static_cast<std::uint32_t>(slots_.size() - 1);
  if (!runs_.empty() && (joinAny || (batching_ && runs_.back().texture == texture))) {
    ++runs_.back().sprites;
  } else {
    runs_.push_back({texture, index, 1});
  }
}

// No MarkWritten is needed: either the count now differs from uploaded_, or Clear has set
// allWritten_, and both make Upload send the whole store.
void SpriteBatch::Add(const Sprite& sprite, const glm::mat4& localToWorld, glm::vec4 color) {
  Append(sprite.texture.get(), false);
  WriteSprite(slots_.size() - 1, sprite, localToWorld, color);
}

void SpriteBatch::AddHidden(const Sprite& sprite) {
  // Drawn as nothing, it can lie in any run: it takes no draw call of its own.
  Append(sprite.texture.get(), true);
  Hide(slots_.size() - 1);
}

// Finds the first run starting after the slot and steps back one. With runs starting at 0, 3 and
// 7, slot 5 finds the one at 7 and returns the one at 3. The first run starts at 0, so for an
// existing slot there is one to step back to.
const SpriteBatch::Run& SpriteBatch::RunOf(std::size_t slot) const {
  const auto it = std::upper_bound(runs_.begin(), runs_.end(), slot,
                                   [](std::size_t s, const Run& run) { return s < run.firstSprite; });
  return *(it - 1);
}

// Returns false, with nothing changed, when the slot cannot show this sprite within its run: the
// run has another texture, or batching is off and the hidden slot shares a run, where showing it
// would put two sprites into one draw call.
bool SpriteBatch::Replace(std::size_t slot, const Sprite& sprite, const glm::mat4& localToWorld, glm::vec4 color) {
  assert(slot < SpriteCount() && "SpriteBatch::Replace: no sprite in that slot");
  const Run& run = RunOf(slot);
  // Read before WriteSprite, which clears the flag; the count of hidden sprites is corrected from
  // this copy.
  const bool hidden = slots_[slot].hidden;
  if (run.texture != sprite.texture.get() || (hidden && !batching_ && run.sprites > 1)) return false;
  WriteSprite(slot, sprite, localToWorld, color);
  if (hidden) --hidden_;
  MarkWritten(slot);
  return true;
}

// The slot keeps its place in the order and in its run, so Replace can show a sprite there again.
// Hiding twice returns early and is counted once.
void SpriteBatch::Hide(std::size_t slot) {
  assert(slot < SpriteCount() && "SpriteBatch::Hide: no sprite in that slot");
  if (slots_[slot].hidden) return;
  // Four corners on one point: no pixel is covered.
  std::fill_n(&vertices_[slot * 4], 4, Vertex{glm::vec3(0.0f), glm::vec2(0.0f), {0, 0, 0, 0}});
  slots_[slot] = {glm::vec3(0.0f), glm::vec3(0.0f), true};
  ++hidden_;
  MarkWritten(slot);
}

// Past the limit the single slots no longer matter, as the whole store goes up. A slot written
// twice is listed twice, which Upload copes with.
void SpriteBatch::MarkWritten(std::size_t slot) {
  if (allWritten_) return;
  if (written_.size() == cMostQuadsUploadedApart) {
    allWritten_ = true;
    written_.clear();
    return;
  }
  written_.push_back(static_cast<std::uint32_t>(slot));
}

void SpriteBatch::Upload() {
  if (vertices_.empty()) return;
  ReserveQuadIndices(vertexArray_, indexBuffer_, indexCapacity_, SpriteCount());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  constexpr std::size_t cQuad = 4 * sizeof(Vertex);
  // A changed count also forces the whole store, since the existing one has the wrong size for a
  // partial update.
  if (allWritten_ || uploaded_ != SpriteCount()) {
    // A new store: the driver can hand out fresh memory while the last frame draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    uploaded_ = SpriteCount();
  } else {
    // Runs of neighbouring slots go up in one call each.
    std::sort(written_.begin(), written_.end());
    // Written slots 3, 4, 4, 5, 9 go up as 3 to 5 and then 9. The comparison with <= takes in
    // duplicates as well as direct neighbours.
    for (std::size_t i = 0; i < written_.size();) {
      std::size_t end = i + 1;
      while (end < written_.size() && written_[end] <= written_[end - 1] + 1) ++end;
      const std::size_t first = written_[i], last = written_[end - 1];
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * cQuad),
                      static_cast<GLsizeiptr>((last - first + 1) * cQuad), &vertices_[first * 4]);
      i = end;
    }
  }
  allWritten_ = false;
  written_.clear();
}

// A sampler applies to a whole draw call, so one visible sprite that needs a smaller mipmap level
// decides for its run. Without an orthographic screen map the answer is no, and the texture's own
// filtering stays.
bool SpriteBatch::RunSamplesLevelZero(const Run& run, const glm::mat4& viewProjection, glm::ivec2 targetSize) const {
  if (!levelZeroSampling_ || run.texture->GetFiltering() != Texture::Filtering::Mipmapped) return false;
  ScreenMap map;
  if (!OrthographicScreenMap(viewProjection, targetSize, map)) return false;
  for (std::uint32_t i = run.firstSprite; i < run.firstSprite + run.sprites; ++i) {
    const Slot& slot = slots_[i];
    // Hidden slots have zero steps and cover no pixel, so they have no say.
    if (!slot.hidden && !SamplesLevelZero(map, slot.u, slot.v)) return false;
  }
  return true;
}

// Gives each rectangle the span of slots from the first to one past the last that may touch it.
// Slots between them that miss it are included: if only 2 and 9 touch, the span is 2 to 10 and all
// eight are drawn, with the scissor cutting off the rest.
void SpriteBatch::FindSlotsWithin(const glm::mat4& viewProjection, glm::ivec2 targetSize,
                                  std::span<const PixelRect> within) {
  // Starts as an empty span, first above end, which Draw skips if no slot touches the rectangle.
  slotsWithin_.assign(within.size(), glm::uvec2(std::numeric_limits<std::uint32_t>::max(), 0));
  const glm::vec2 size(targetSize);
  for (std::uint32_t slot = 0; slot < slots_.size(); ++slot) {
    if (slots_[slot].hidden) continue;
    // The quad's box in target pixels from the top; one reaching behind the eye could
    // cover anything.
    glm::vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    bool anywhere = false;
    for (int c = 0; c < 4; ++c) {
      const glm::vec4 clip = viewProjection * glm::vec4(vertices_[slot * 4 + c].position, 1.0f);
      // Written as a negation so that a NaN lands here too and counts as covering anything.
      if (!(clip.w > 0.0f)) {
        anywhere = true;
        break;
      }
      // Maps -1..1 to pixels and turns y over: in a 1920x1080 target the clip-space centre becomes
      // (960, 540), and y = 1 becomes row 0.
      const glm::vec2 p((clip.x / clip.w + 1.0f) * 0.5f * size.x, (1.0f - clip.y / clip.w) * 0.5f * size.y);
      low = glm::min(low, p);
      high = glm::max(high, p);
    }
    // Most of the title's wall lies off the screen.
    if (!anywhere && (high.x < -1.0f || low.x > size.x + 1.0f || high.y < -1.0f || low.y > size.y + 1.0f)) continue;
    for (std::size_t r = 0; r < within.size(); ++r) {
      const PixelRect& rect = within[r];
      // A pixel is drawn when its centre lies inside; a pixel to spare for the GPU's rounding.
      const bool apart = high.x < static_cast<float>(rect.x0 - 1) || low.x > static_cast<float>(rect.x1 + 1) ||
                         high.y < static_cast<float>(rect.y0 - 1) || low.y > static_cast<float>(rect.y1 + 1);
      if (apart && !anywhere) continue;
      // Slots are visited in rising order, so the minimum keeps the first one and the line below
      // ends at the latest.
      slotsWithin_[r].x = std::min(slotsWithin_[r].x, slot);
      slotsWithin_[r].y = slot + 1;
    }
  }
}

// Draws slots `first` up to but not including `end`, at six 4-byte indices each: starting at slot
// 10 skips 240 bytes. `run` must be the element of runs_ itself, not a copy, because its address
// gives the index of its sampler.
void SpriteBatch::DrawRun(const Run& run, std::uint32_t first, std::uint32_t end) const {
  glBindTexture(GL_TEXTURE_2D, run.texture->GlHandle());
  glBindSampler(0, runSamplers_[static_cast<std::size_t>(&run - runs_.data())]);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - first) * 6), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * 6 * sizeof(std::uint32_t)));
}

// Returns the number of draw calls made. An empty `within` draws everything; otherwise the sprites
// are drawn once for each rectangle, so a pixel lying in two of them is blended twice. Blending
// stays enabled afterwards.
int SpriteBatch::Draw(const glm::mat4& viewProjection, glm::ivec2 targetSize, glm::vec4 veil,
                      std::span<const PixelRect> within) {
  if (runs_.empty()) return 0;
  glEnable(GL_BLEND);
  // Texture colours are straight alpha; the image keeps premultiplied colour, so cameras
  // and effects can lay it over other images.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // A veil's colour is premultiplied: no alpha, no veil.
  const Program& program = programs_[veil.a > 0.0f ? 1 : 0];
  glUseProgram(program.id);
  glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
  glUniform1i(program.texture, 0);
  if (veil.a > 0.0f) glUniform4f(program.veil, veil.r, veil.g, veil.b, veil.a);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertexArray_);
  runSamplers_.clear();
  // Chosen once up front, since a run can be drawn for several rectangles. Sampler 0 means the
  // texture's own settings.
  for (const Run& run : runs_)
    runSamplers_.push_back(RunSamplesLevelZero(run, viewProjection, targetSize) ? levelZeroSampler_ : 0);
  int calls = 0;
  if (within.empty()) {
    for (const Run& run : runs_) DrawRun(run, run.firstSprite, run.firstSprite + run.sprites);
    calls = static_cast<int>(runs_.size());
  } else {
    FindSlotsWithin(viewProjection, targetSize, within);
    glEnable(GL_SCISSOR_TEST);
    for (std::size_t r = 0; r < within.size(); ++r) {
      const glm::uvec2 slots = slotsWithin_[r];
      if (slots.x >= slots.y) continue;
      const PixelRect& rect = within[r];
      // The rectangle counts from the top: rows 100 to 300 of a 1080-pixel target become a box
      // starting at 780, 200 high.
      glScissor(rect.x0, targetSize.y - rect.y1, rect.x1 - rect.x0,
                rect.y1 - rect.y0);  // GL counts rows from the bottom
      for (const Run& run : runs_) {
        // Cuts the run to the rectangle's span: slots 4 to 10 against 6 to 12 leave 6 to 10, ends
        // not included.
        const std::uint32_t first = std::max(run.firstSprite, slots.x);
        const std::uint32_t end = std::min(run.firstSprite + run.sprites, slots.y);
        if (first >= end) continue;
        DrawRun(run, first, end);
        ++calls;
      }
    }
    glDisable(GL_SCISSOR_TEST);
  }
  // Left bound, the sampler would override the settings of whatever is drawn next from texture
  // unit 0.
  glBindSampler(0, 0);
  glBindVertexArray(0);
  return calls;
}

}  // namespace tov
