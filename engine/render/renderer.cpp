#include "engine/render/renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <span>

#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/detail/screen_occluders.h"
#include "engine/render/detail/screen_veil.h"
#include "engine/render/detail/ui_renderer.h"
#include "engine/render/graphics.h"
#include "engine/render/graphics_device.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_batch.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/hook_call.h"
#include "engine/scene/scene_view.h"

namespace tov {

Renderer::Renderer(Platform& platform)
    : platform_(platform),
      device_(std::make_unique<GraphicsDevice>()),
      batch_(std::make_unique<SpriteBatch>()),
      ui_(std::make_unique<UiRenderer>()),
      occluders_(std::make_unique<ScreenOccluders>()) {}

Renderer::~Renderer() {
  images_.clear();
  screen_.reset();
  ui_.reset();
  batch_.reset();
  device_.reset();
}

void Renderer::SetBatching(bool batching) {
  batch_->SetBatching(batching);
  spritesChanged_ = true;
}

void Renderer::SetElision(bool elision) {
  elision_ = elision;
  batch_->SetLevelZeroSampling(elision);
}

glm::ivec2 Renderer::ScreenSize() const {
  return screen_ ? glm::ivec2(screen_->Width(), screen_->Height()) : glm::ivec2(0);
}

std::vector<std::uint8_t> Renderer::ReadScreen() const {
  if (!screen_) return {};
  return Graphics::ReadPixels(*screen_);
}

void Renderer::RenderFrame(SceneView& scene, const std::vector<UiQuad>& uiQuads, Font* uiFont) {
  stats_ = RenderStats();
  const glm::ivec2 size = platform_.ScreenSize();
  RenderTexturePool& pool = device_->Pool();
  if (size.x <= 0 || size.y <= 0) {  // a minimised window
    device_->Meshes().EndFrame();
    pool.EndFrame();
    return;
  }
  if (!screen_ || screen_->Width() != size.x || screen_->Height() != size.y ||
      screen_->Framebuffer() != platform_.ScreenFramebuffer())
    screen_ = RenderTexture::Screen(size.x, size.y, platform_.ScreenFramebuffer());

  // Other code (the UI, a platform) may have left state behind; the renderer assumes none.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBindFramebuffer(GL_FRAMEBUFFER, screen_->Framebuffer());
  glViewport(0, 0, size.x, size.y);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);

  if (!collected_ || scene.GetStructureVersion() != structureVersion_) CollectComponents(scene);
  drawing_.clear();
  for (Camera* camera : cameras_) {
    if (camera->IsActiveAndEnabled()) drawing_.push_back(camera);
  }
  // Ties keep the scene's order; the list is short, so an insertion sort does it in place.
  for (std::size_t i = 1; i < drawing_.size(); ++i) {
    for (std::size_t j = i; j > 0 && drawing_[j]->depth < drawing_[j - 1]->depth; --j)
      std::swap(drawing_[j], drawing_[j - 1]);
  }
  if (!drawing_.empty()) {
    spriteOrder_.Update(renderers_, spritesChanged_, *batch_);
    spritesChanged_ = false;
  }
  // A veil over a lone camera's scene can be laid in that camera's pass; with more
  // cameras, the later ones' images would be laid over it unveiled.
  const bool veiled = elision_ && drawing_.size() == 1 && !uiQuads.empty() && IsScreenVeil(uiQuads.front(), size);
  const glm::vec4 veil = veiled ? VeilColor(uiQuads.front()) : glm::vec4(0.0f);
  std::span<const UiQuad> ui(uiQuads);
  const std::span<const UiQuad> overVeil = veiled ? ui.subspan(1) : ui;  // a veil taken in is not drawn
  for (std::size_t i = 0; i < drawing_.size(); ++i) {
    if (RenderCamera(*drawing_[i], i == 0, veil, overVeil) && veiled) ui = ui.subspan(1);
  }
  stats_.uiDrawCalls = ui_->Draw(ui, uiFont, *screen_);
  stats_.uiQuads = static_cast<int>(ui.size());

  device_->Meshes().EndFrame();
  stats_.blits = device_->TakeBlitCount();
  stats_.temporariesInUse = pool.InUse();
  pool.EndFrame();
}

void Renderer::CollectComponents(SceneView& scene) {
  renderers_.clear();
  cameras_.clear();
  scene.VisitAll([this](GameObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
      Component& c = object.ComponentAt(i);
      if (auto* renderer = dynamic_cast<SpriteRenderer*>(&c)) {
        renderers_.push_back(renderer);
      } else if (auto* camera = dynamic_cast<Camera*>(&c)) {
        cameras_.push_back(camera);
      }
    }
  });
  std::erase_if(images_, [](const CameraImage& i) { return !i.camera; });
  structureVersion_ = scene.GetStructureVersion();
  collected_ = true;
  spritesChanged_ = true;
}

RenderTexture& Renderer::ImageFor(Camera& camera) {
  auto it =
      std::find_if(images_.begin(), images_.end(), [&](const CameraImage& i) { return i.camera.Get() == &camera; });
  if (it == images_.end()) {
    images_.push_back({Ref<Camera>(camera), nullptr});
    it = images_.end() - 1;
  }
  if (!it->image || it->image->Width() != screen_->Width() || it->image->Height() != screen_->Height())
    it->image = RenderTexture::CreateOwned(screen_->Width(), screen_->Height());
  return *it->image;
}

void Renderer::DrawScene(Camera& camera, RenderTexture& target, glm::vec4 veil, const ScreenOccluders* occluders) {
  glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer());
  glViewport(0, 0, target.Width(), target.Height());
  // Images hold premultiplied colour, so that they can be laid over what lies below; the
  // screen stays opaque, as if the background had been laid over its black.
  const glm::vec4 background = camera.backgroundColor;
  const float alpha = target.ColorTexture() == 0 ? 1.0f : background.a;
  const glm::vec4 clear = UnderVeil({glm::vec3(background) * background.a, alpha}, veil);
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  glClear(GL_COLOR_BUFFER_BIT);
  std::span<const PixelRect> within;
  if (occluders) {
    within = occluders->Uncovered();
    if (within.empty()) return;  // the UI covers every pixel
  }
  const float aspect = static_cast<float>(target.Width()) / static_cast<float>(target.Height());
  stats_.drawCalls += batch_->Draw(camera.ViewProjection(aspect), {target.Width(), target.Height()}, veil, within);
  stats_.sprites += static_cast<int>(batch_->ShownCount());
}

void Renderer::CollectEffects(Camera& camera) {
  effects_.clear();
  GameObject& object = camera.GetGameObject();
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    Component& effect = object.ComponentAt(i);
    if (!effect.Type().hasImagePass || !effect.IsActiveAndEnabled()) continue;
    if (elision_) {
      bool identity = false;
      // One whose check throws is left out of this frame, as one whose pass throws is.
      if (!CallHookWith(effect, "ImagePassIsIdentity", [&] { identity = effect.ImagePassIsIdentity(); }) || identity)
        continue;
    }
    effects_.push_back(&effect);
  }
}

bool Renderer::RenderCamera(Camera& camera, bool firstOnScreen, glm::vec4 veil, std::span<const UiQuad> over) {
  CollectEffects(camera);
  // Over the cleared screen, opaque black, laying an image is writing it: the first camera
  // draws onto the screen itself, or its last effect does. Meshes need a depth buffer,
  // which only the camera's image has.
  const bool direct = elision_ && firstOnScreen;
  if (direct && effects_.empty() && device_->Meshes().Submitted() == 0) {
    // Its pass is the clear and alpha-over sprites alone, so it can take the veil, and
    // nothing draws onto the screen after it but the UI, whose opaque boxes overwrite it.
    stats_.occluders = static_cast<int>(occluders_->Find(over, {screen_->Width(), screen_->Height()}));
    DrawScene(camera, *screen_, veil, stats_.occluders > 0 ? occluders_.get() : nullptr);
    return true;
  }
  RenderTexture& image = ImageFor(camera);
  DrawScene(camera, image, glm::vec4(0.0f), nullptr);
  stats_.meshes += device_->Meshes().DrawCamera(camera, image);

  RenderTexturePool& pool = device_->Pool();
  RenderTexture* current = &image;  // what the next effect reads
  for (std::size_t i = 0; i < effects_.size(); ++i) {
    Component& effect = *effects_[i];
    const bool ontoScreen = direct && i + 1 == effects_.size();
    RenderTexture& output = ontoScreen ? *screen_ : pool.Get(image.Width(), image.Height());
    const std::uint64_t mark = pool.Acquisitions();
    const bool ran = CallHookWith(effect, "OnRenderImage", [&] { effect.OnRenderImage(*current, output); });
    if (!ran) {
      // The frame goes on without this effect, and without the temporaries it left taken.
      pool.ReleaseAcquiredSince(mark);
      if (!ontoScreen) pool.Release(output);
      continue;
    }
    if (current != &image) pool.Release(*current);
    current = &output;
  }
  if (current == screen_.get()) return false;
  // No effect wrote the screen (it has none that draw, or the last one threw): the image
  // is laid over it (over the cleared screen, written: the same, without a blend).
  device_->Copy(*current, *screen_, !direct);
  if (current != &image) pool.Release(*current);
  return false;
}

}  // namespace tov
