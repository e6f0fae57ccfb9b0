/*
 * Draws the frame's queued meshes into a camera's image, and once more into a depth-and-normals
 * texture when the camera asks for one. DrawCamera links the programs on first use, splits the
 * camera's matrix into view and projection, then for each pass has Prepare bind a framebuffer with
 * depth and DrawQueue issue the draws. The queue outlives DrawCamera, so several cameras draw the
 * same meshes until EndFrame clears it. Both targets are likewise shared by the cameras, so each
 * pass clears the depth left by the one before.
 */
#include "engine/render/mesh_pass.h"

#include <GLES3/gl3.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl_program.h"
#include "engine/render/graphics_device.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/scene/game_object.h"

namespace tov {
namespace {

// Used by both programs. Normals go through the inverse transpose, which keeps them perpendicular
// to their surface under uneven scaling. View space looks down -z, so negating z gives a depth
// that grows away from the camera.
constexpr const char* cMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uLocalToWorld;
uniform mat4 uView;
uniform mat4 uProjection;
out vec3 vWorldNormal;
out vec3 vViewNormal;
out float vViewDepth;
void main() {
  vec4 world = uLocalToWorld * vec4(aPosition, 1.0);
  vec4 view = uView * world;
  mat3 normalToWorld = transpose(inverse(mat3(uLocalToWorld)));
  vWorldNormal = normalize(normalToWorld * aNormal);
  vViewNormal = normalize(mat3(uView) * vWorldNormal);
  vViewDepth = -view.z;
  gl_Position = uProjection * view;
}
)";

constexpr const char* cLitFragment = R"(#version 300 es
precision highp float;
uniform vec4 uColor;
in vec3 vWorldNormal;
in vec3 vViewNormal;
in float vViewDepth;
out vec4 fragColor;
void main() {
  vec3 toLight = normalize(vec3(-0.4, 0.8, -0.45));
  float light = 0.35 + 0.65 * max(dot(normalize(vWorldNormal), toLight), 0.0);
  fragColor = vec4(uColor.rgb * light * uColor.a, uColor.a);
}
)";

// Splits depth over two channels for more precision than 8 bits give. Halfway to the far plane,
// 0.5 * 255 = 127.5 is stored as b = 127/255 and a = 0.5, and b + a / 255 gives 0.5 back.
constexpr const char* cDepthNormalsFragment = R"(#version 300 es
precision highp float;
uniform float uFar;
in vec3 vWorldNormal;
in vec3 vViewNormal;
in float vViewDepth;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vViewNormal);
  float depth = clamp(vViewDepth / uFar, 0.0, 1.0) * 255.0;
  fragColor = vec4(n.xy * 0.5 + 0.5, floor(depth) / 255.0, fract(depth));
}
)";

}  // namespace

// Deletes GL objects, so the context they were made in must still be current.
MeshPass::~MeshPass() {
  Free(imageTarget_);
  Free(depthNormals_);
  if (litProgram_) glDeleteProgram(litProgram_);
  if (depthNormalsProgram_) glDeleteProgram(depthNormalsProgram_);
}

// Keeps the addresses of the mesh and material but copies the matrix, which the caller may change
// afterwards.
void MeshPass::Submit(const Mesh& mesh, const glm::mat4& localToWorld, const Material& material, int layer) {
  queue_.push_back({&mesh, localToWorld, &material, layer});
}

bool MeshPass::EnsurePrograms() {
  // A failure is remembered, so it is logged once and linking is not tried again on later draws.
  if (litProgram_ || programsFailed_) return !programsFailed_;
  std::string error;
  litProgram_ = LinkProgram(cMeshVertex, cLitFragment, error);
  if (litProgram_) depthNormalsProgram_ = LinkProgram(cMeshVertex, cDepthNormalsFragment, error);
  if (!litProgram_ || !depthNormalsProgram_) {
    Log::Error("render: the built-in mesh programs do not build (" + error + "); meshes are not drawn");
    programsFailed_ = true;
  }
  return !programsFailed_;
}

// Deletes a colour texture only if it was made here; a camera's image keeps its own. The reset to
// zero names makes a second call harmless and has Prepare build everything anew.
void MeshPass::Free(DepthTarget& target) {
  if (target.framebuffer) glDeleteFramebuffers(1, &target.framebuffer);
  if (target.depth) glDeleteRenderbuffers(1, &target.depth);
  if (target.ownsColor && target.color) glDeleteTextures(1, &target.color);
  target = DepthTarget();
}

// Leaves the target's framebuffer bound, with `color` attached, or with a texture of its own when
// `ownColor` is set, in which case `color` is ignored.
void MeshPass::Prepare(DepthTarget& target, unsigned color, int width, int height, bool ownColor) {
  const bool sizeChanged = target.width != width || target.height != height;
  if (target.framebuffer && !sizeChanged && (ownColor || target.color == color)) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    return;
  }
  // Depth storage has a fixed size, so a resize remakes everything. When only the borrowed texture
  // differs, as between two cameras' images, the framebuffer and depth buffer stay and the new
  // texture is attached below.
  if (sizeChanged || ownColor != target.ownsColor) Free(target);
  if (!target.framebuffer) glGenFramebuffers(1, &target.framebuffer);
  if (!target.depth) {
    glGenRenderbuffers(1, &target.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
  }
  if (ownColor && !target.color) {
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists; GL's default minifying filter expects mipmaps and would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  } else if (ownColor) {
    color = target.color;
  }
  target.color = color;
  target.ownsColor = ownColor;
  target.width = width;
  target.height = height;
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
}

void MeshPass::DrawQueue(unsigned program, const glm::mat4& view, const glm::mat4& projection) {
  glUseProgram(program);
  glUniformMatrix4fv(glGetUniformLocation(program, "uView"), 1, GL_FALSE, glm::value_ptr(view));
  glUniformMatrix4fv(glGetUniformLocation(program, "uProjection"), 1, GL_FALSE, glm::value_ptr(projection));
  const GLint localToWorld = glGetUniformLocation(program, "uLocalToWorld");
  const GLint color = glGetUniformLocation(program, "uColor");
  for (const Submission& item : queue_) {
    glUniformMatrix4fv(localToWorld, 1, GL_FALSE, glm::value_ptr(item.localToWorld));
    // The depth-and-normals program has no uColor, so its location is -1 and materials are not
    // read in that pass.
    if (color >= 0) {
      const glm::vec4 c = item.material->GetVector("_Color").value_or(glm::vec4(1.0f));
      glUniform4f(color, c.r, c.g, c.b, c.a);
    }
    item.mesh->Bind();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.mesh->IndexCount()), GL_UNSIGNED_SHORT, nullptr);
  }
  // Unbound so that a later index buffer binding cannot alter the last mesh's vertex array.
  glBindVertexArray(0);
}

// Returns the queue's length, so a mesh drawn in both passes counts once.
int MeshPass::DrawCamera(const Camera& camera, const RenderTexture& image) {
  const bool wantsDepthNormals = camera.depthTextureMode == Camera::DepthTextureMode::DepthNormals;
  // A camera wanting depth and normals goes on even with no meshes, so its effects read a cleared
  // texture rather than an earlier camera's.
  if (queue_.empty() && !wantsDepthNormals) return 0;
  if (!EnsurePrograms()) return 0;
  const float aspect = static_cast<float>(image.Width()) / static_cast<float>(image.Height());
  const glm::mat4 viewProjection = camera.ViewProjection(aspect);
  // The same split as Camera::ViewProjection, so that view space has the camera looking
  // down -z and depth can be measured along it.
  const glm::mat4 view =
      glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(camera.GetGameObject().LocalToWorld());
  // Takes the view back out of the product: (P * V) * inverse(V) = P.
  const glm::mat4 projection = viewProjection * glm::inverse(view);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  if (!queue_.empty()) {
    Prepare(imageTarget_, image.ColorTexture(), image.Width(), image.Height(), false);
    glViewport(0, 0, image.Width(), image.Height());
    // Clears depth alone: the colour already holds the background and sprites.
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawQueue(litProgram_, view, projection);
  }
  if (wantsDepthNormals) {
    Prepare(depthNormals_, 0, image.Width(), image.Height(), true);
    glViewport(0, 0, image.Width(), image.Height());
    glClearColor(0.5f, 0.5f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // glUniform1f sets the program in use, so this must come before uFar is set.
    glUseProgram(depthNormalsProgram_);
    glUniform1f(glGetUniformLocation(depthNormalsProgram_, "uFar"), camera.farClipPlane);
    DrawQueue(depthNormalsProgram_, view, projection);
    GraphicsDevice::Current()->SetGlobalTexture(cDepthNormalsTexture, depthNormals_.color);
  }
  // The renderer turns depth testing off only at the start of a frame, and effects and later
  // cameras' sprites still follow.
  glDisable(GL_DEPTH_TEST);
  return static_cast<int>(queue_.size());
}

}  // namespace tov
