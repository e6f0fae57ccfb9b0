// The frame's render step. Every enabled Camera on an active object, in ascending depth:
// clears its image to its background colour, draws every active, enabled SpriteRenderer
// that has a sprite through the sprite batch, then the meshes submitted this frame
// (engine/render/mesh_pass.h), runs the image-effect components on its object in
// component order (each reading the previous one's output), and lays the result over the
// screen. The screen starts each frame opaque black; the screen-space UI is drawn over it
// last.
//
// Full-screen passes are what a phone pays for, so the renderer makes no copy the picture
// does not need. An effect that says it is the identity for its current parameters
// (Component::ImagePassIsIdentity) is skipped. The first camera of the frame, whose image
// would be laid over opaque black, draws onto the screen itself when no effect of it draws
// (and it has no meshes, which need the image's depth buffer); otherwise its last effect
// writes the screen. Other cameras draw into an image of their own (a target of the
// screen's size) and lay it over the screen; effects between them write pool temporaries.
// When that first camera is the only one and draws straight onto the screen, and the UI's
// first quad is a veil (engine/render/detail/screen_veil.h), the camera's clear and
// sprites take the veil and the quad is not drawn: a full-screen blend fewer. The camera
// that draws straight onto the screen leaves its sprites undrawn where the UI then draws
// opaque boxes (engine/render/detail/screen_occluders.h): those pixels the UI overwrites.
//
// The runtime owns one when its platform has graphics. Steady-state frames allocate
// nothing: lists of cameras and sprite renderers are rebuilt only when the scene graph's
// structure changes, and every buffer keeps its capacity.
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/sprite_order.h"
#include "engine/render/ui_quad.h"
#include "engine/scene/ref.h"

namespace tov {

class Camera;
class Component;
class Font;
class GraphicsDevice;
class Platform;
class RenderTexture;
class SceneView;
class ScreenOccluders;
class SpriteBatch;
class SpriteRenderer;
class UiRenderer;

// What the last frame drew.
struct RenderStats {
  int drawCalls = 0;                 // sprite draw calls, over every camera
  int sprites = 0;                   // sprites drawn, over every camera
  int blits = 0;                     // full-screen passes: effect passes and copies, onto any target
  int uiDrawCalls = 0;               // screen-space UI draw calls
  int uiQuads = 0;                   // screen-space UI quads (images, glyphs)
  int meshes = 0;                    // meshes drawn, over every camera
  int occluders = 0;                 // opaque UI boxes the scene's sprites were not drawn under
  std::size_t temporariesInUse = 0;  // pool targets still taken when rendering ended
};

class Renderer {
 public:
  // Needs the platform's GL context current; throws std::runtime_error naming what failed
  // when the built-in programs do not build.
  explicit Renderer(Platform& platform);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Renders the cameras of `scene`, then the screen-space UI's `uiQuads` (glyphs from
  // `uiFont`'s atlas; null when no text was laid out), to the platform's screen (hook
  // failures are logged).
  void RenderFrame(SceneView& scene, const std::vector<UiQuad>& uiQuads, Font* uiFont);
  const RenderStats& LastFrameStats() const { return stats_; }
  // The screen as the last frame left it: RGBA, top row first; empty before the first frame.
  std::vector<std::uint8_t> ReadScreen() const;
  // The size of the screen the last frame was drawn at.
  glm::ivec2 ScreenSize() const;

  // Off: every sprite is a draw call of its own (to measure what batching saves).
  void SetBatching(bool batching);
  // Off: every camera draws into its own image and lays it over the screen, every active
  // effect runs into a pool target of its own, none skipped, a veil is drawn as its quad,
  // sprites are drawn under opaque UI boxes too, and mipmapped sprites always choose their
  // level (to check and measure what drawing straight onto the screen, skipping
  // identities, folding the veil, leaving occluded sprites undrawn and sampling level 0
  // where it is the only one chosen save).
  void SetElision(bool elision);

 private:
  struct CameraImage {
    Ref<Camera> camera;
    std::unique_ptr<RenderTexture> image;
  };

  void CollectComponents(SceneView& scene);
  RenderTexture& ImageFor(Camera& camera);
  // Clears `target` to the camera's background and draws the sprite batch as it sees it,
  // under `veil` (premultiplied; transparent: none), outside `occluders` (null: none).
  void DrawScene(Camera& camera, RenderTexture& target, glm::vec4 veil, const ScreenOccluders* occluders);
  // The camera's effects that draw this frame, into effects_.
  void CollectEffects(Camera& camera);
  // Returns whether the camera drew its scene under `veil` (only straight onto the screen,
  // where it leaves out what opaque boxes of `over`, the UI drawn after it, cover).
  bool RenderCamera(Camera& camera, bool firstOnScreen, glm::vec4 veil, std::span<const UiQuad> over);

  Platform& platform_;
  std::unique_ptr<GraphicsDevice> device_;  // first in, last out: the rest hold GL objects
  std::unique_ptr<SpriteBatch> batch_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<ScreenOccluders> occluders_;
  std::unique_ptr<RenderTexture> screen_;
  std::vector<CameraImage> images_;

  std::uint64_t structureVersion_ = 0;
  bool collected_ = false;
  std::vector<SpriteRenderer*> renderers_;
  std::vector<Camera*> cameras_;
  std::vector<Camera*> drawing_;     // this frame's cameras, by depth
  std::vector<Component*> effects_;  // the camera's effects that draw, in component order
  bool elision_ = true;
  SpriteOrder spriteOrder_;
  bool spritesChanged_ = true;  // the renderer list or the batching is new since the last frame
  RenderStats stats_;
};

}  // namespace tov
