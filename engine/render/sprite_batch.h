// The sprite batch: a frame's sprites as quads in one vertex buffer, drawn with one call
// per run of consecutive sprites that share a texture. Sprites are added in drawing order,
// uploaded, and drawn by every camera with its own view; they stay for the next frames
// until cleared (engine/render/sprite_order.h keeps them up to date). A slot can be hidden
// (drawn as nothing) and shown again in place, so a sprite that blinks in and out keeps
// its place in the order. After the first upload, only the quads written since go to the
// GPU. Frames of no more sprites than an earlier one allocate nothing. Needs a GL context.
//
// A run of a mipmapped texture whose every pixel would sample level 0 under the camera's
// view (none drawn smaller than about 0.71 of its texels, engine/render/detail/texel_footprint.h)
// is sampled bilinearly from level 0: the same pixels, without choosing a level per pixel.
//
// A camera drawing straight onto the screen can draw the batch under a veil
// (engine/render/detail/screen_veil.h), through a program of its own, and only within the
// rectangles no occluder covers (engine/render/detail/screen_occluders.h): each a draw
// under its scissor of the slots whose quads reach into it, the quads themselves as they
// are, so every pixel drawn is drawn as before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

#include "engine/render/detail/screen_occluders.h"

namespace tov {

struct Sprite;
class Texture;

class SpriteBatch {
 public:
  // Compiles the sprite programs; throws std::runtime_error with the compiler's message.
  SpriteBatch();
  ~SpriteBatch();
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;

  // Forgets the sprites added so far.
  void Clear();
  // Adds `sprite` placed by `localToWorld` (its pivot at the local origin), tinted by `color`.
  void Add(const Sprite& sprite, const glm::mat4& localToWorld, glm::vec4 color);
  // Adds a hidden slot for `sprite`, drawn as nothing, in the run before it when there is one.
  void AddHidden(const Sprite& sprite);
  // Puts `sprite` in the `slot`-th added since Clear, shown. Returns false, changing
  // nothing, when that slot's run draws another texture (the runs stay as they are), or
  // when a hidden slot would share a draw call with batching off.
  bool Replace(std::size_t slot, const Sprite& sprite, const glm::mat4& localToWorld, glm::vec4 color);
  // Draws the `slot`-th as nothing, until it is replaced.
  void Hide(std::size_t slot);
  // Sends the GPU the sprites added since Clear, or the quads replaced or hidden since the
  // last upload.
  void Upload();
  // Draws what was uploaded into the bound target of `targetSize` pixels, blending over
  // it, each sprite's colour under `veil` (premultiplied, engine/render/detail/screen_veil.h;
  // transparent: none), only within the disjoint rectangles `within` (pixels from the top
  // left; empty: everywhere); returns the number of draw calls.
  int Draw(const glm::mat4& viewProjection, glm::ivec2 targetSize, glm::vec4 veil,
           std::span<const PixelRect> within = {});
  std::size_t SpriteCount() const { return vertices_.size() / 4; }  // hidden ones too
  std::size_t ShownCount() const { return SpriteCount() - hidden_; }

  // With batching off every sprite is a draw call of its own (to measure what batching saves).
  void SetBatching(bool batching) { batching_ = batching; }
  // Off: mipmapped textures always sample through their own filtering (to check that
  // sampling level 0 bilinearly leaves every pixel as it was).
  void SetLevelZeroSampling(bool on) { levelZeroSampling_ = on; }

 private:
  struct Vertex {
    glm::vec3 position;
    glm::vec2 uv;
    std::uint8_t color[4];
  };
  struct Run {
    const Texture* texture;
    std::uint32_t firstSprite;
    std::uint32_t sprites;
  };
  // What a slot holds besides its quad: the world-space steps of one texel along the
  // texture's u and v, or that it is hidden.
  struct Slot {
    glm::vec3 u;
    glm::vec3 v;
    bool hidden;
  };
  struct Program {
    unsigned id = 0;
    int viewProjection = -1;
    int texture = -1;
    int veil = -1;
  };

  void WriteSprite(std::size_t slot, const Sprite& sprite, const glm::mat4& localToWorld, glm::vec4 color);
  void Append(const Texture* texture, bool joinAny);
  void MarkWritten(std::size_t slot);
  const Run& RunOf(std::size_t slot) const;
  bool RunSamplesLevelZero(const Run& run, const glm::mat4& viewProjection, glm::ivec2 targetSize) const;
  // For each of `within`, the slots [first, end) that hold every shown quad reaching into it.
  void FindSlotsWithin(const glm::mat4& viewProjection, glm::ivec2 targetSize, std::span<const PixelRect> within);
  void DrawRun(const Run& run, std::uint32_t first, std::uint32_t end) const;

  std::vector<Vertex> vertices_;
  std::vector<Slot> slots_;
  std::vector<Run> runs_;
  std::size_t hidden_ = 0;
  bool allWritten_ = true;              // since the last upload: every quad (sprites added)
  std::vector<std::uint32_t> written_;  // or only these slots
  std::size_t uploaded_ = 0;            // sprites the GPU's store holds
  bool batching_ = true;
  bool levelZeroSampling_ = true;
  std::uint64_t device_;
  Program programs_[2];            // without a veil, with one
  unsigned levelZeroSampler_ = 0;  // bilinear, level 0 only, clamped
  unsigned vertexArray_ = 0;
  unsigned vertexBuffer_ = 0;
  unsigned indexBuffer_ = 0;
  std::size_t indexCapacity_ = 0;        // sprites the index buffer covers
  std::vector<unsigned> runSamplers_;    // this draw's sampler of each run
  std::vector<glm::uvec2> slotsWithin_;  // this draw's slots [first, end) of each rectangle
};

}  // namespace tov
