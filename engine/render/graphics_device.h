// The GL state every full-screen draw shares while a GL context is current: the
// full-screen quad, the built-in copy program, a blank texture for unset samplers and the
// pool of temporaries. The renderer makes one when the platform has graphics; the Graphics
// functions and GL objects reach it through Current().
//
// Each device has its own id. GL objects remember the id they were made under and are
// deleted only while that device lives, so an object that outlives its context never
// frees names of the next one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/detail/render_texture_pool.h"
#include "engine/render/mesh_pass.h"

namespace tov {

class Material;
class RenderTexture;
class Shader;

class GraphicsDevice {
 public:
  // Builds the shared objects in the current GL context; throws std::runtime_error naming
  // what failed. One device at a time (asserts).
  GraphicsDevice();
  ~GraphicsDevice();
  GraphicsDevice(const GraphicsDevice&) = delete;
  GraphicsDevice& operator=(const GraphicsDevice&) = delete;

  // The live device, nullptr without a GL context.
  static GraphicsDevice* Current();
  // The live device's id, 0 without one.
  static std::uint64_t CurrentId();

  RenderTexturePool& Pool() { return pool_; }
  MeshPass& Meshes() { return meshes_; }
  // A texture every material sees under `name` where it has set none of its own (the
  // camera's depth-and-normals texture); 0 when none is set.
  void SetGlobalTexture(std::string_view name, unsigned texture);
  unsigned GlobalTexture(std::string_view name) const;
  // A 1x1 transparent black texture.
  unsigned BlankTexture() const { return blankTexture_; }

  // Draws `source` over all of `target` unchanged; with `blend`, its premultiplied colour
  // is laid over what `target` holds instead of replacing it.
  void Copy(const RenderTexture& source, RenderTexture& target, bool blend);
  // Draws `source` into `target` through pass `pass` of `material` (a copy when the
  // material's shader is not supported). std::out_of_range for a pass it does not have.
  void Draw(const RenderTexture& source, RenderTexture& target, const Material& material, int pass);
  // Full-screen draws (effect passes and copies alike, into a target or onto the screen)
  // since the last call.
  int TakeBlitCount();

 private:
  void DrawQuad(const RenderTexture& source, RenderTexture& target, int mainTex, int texelSize);

  std::uint64_t id_;
  unsigned quadBuffer_ = 0;
  unsigned quadArray_ = 0;
  unsigned blankTexture_ = 0;
  std::shared_ptr<Shader> copy_;
  RenderTexturePool pool_;
  MeshPass meshes_;
  std::vector<std::pair<std::string, unsigned>> globalTextures_;
  int blits_ = 0;
};

}  // namespace tov
