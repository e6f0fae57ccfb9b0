/*
 * Builds an OpenGL ES 3 context with no EGL surface and a renderbuffer-backed framebuffer to draw
 * into. Create is a chain in which each step needs the one before: shared display, API binding,
 * configuration, context, making it current, and only then the GL objects. A step that fails sets
 * the error and gives nullptr, so an instance handed out has its context. The display outlives the
 * instances; the destructor gives back only the context and its GL objects.
 */
#include "engine/hosts/detail/headless_gl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstdio>
#include <cstring>

namespace tov {
namespace {

// eglGetError also resets the error, so this must run before any other EGL call on the thread.
std::string EglError(const char* call) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
  return std::string(call) + " failed (EGL error " + code + ")";
}

// Accepts whole names only: looking for EGL_foo in "EGL_foo_bar EGL_foo", the first hit is
// followed by '_' and skipped, the second ends the string and counts.
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  const std::size_t length = std::strlen(name);
  for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name)) {
    const bool starts = at == list || at[-1] == ' ';
    const bool ends = at[length] == '\0' || at[length] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

// One display for the process: eglTerminate would end every context on it, also those of
// other headless platforms alive at the same time. The driver frees it at exit.
EGLDisplay SurfacelessDisplay(std::string& error) {
  static EGLDisplay display = EGL_NO_DISPLAY;
  if (display != EGL_NO_DISPLAY) return display;
  // Without a display this asks for the client extensions; a null answer counts as the extension
  // being absent.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless); Mesa's EGL (libegl-mesa0) provides it";
    return EGL_NO_DISPLAY;
  }
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) {
    error = "EGL lacks eglGetPlatformDisplayEXT";
    return EGL_NO_DISPLAY;
  }
  EGLDisplay candidate = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (candidate == EGL_NO_DISPLAY) {
    error = EglError("eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA)");
    return EGL_NO_DISPLAY;
  }
  EGLint major = 0;
  EGLint minor = 0;
  if (!eglInitialize(candidate, &major, &minor)) {
    error = EglError("eglInitialize on the surfaceless platform");
    return EGL_NO_DISPLAY;
  }
  // Kept only once initialized, so after a failure the next call tries afresh.
  display = candidate;
  return display;
}

}  // namespace

std::unique_ptr<HeadlessGl> HeadlessGl::Create(glm::ivec2 size, std::string& error) {
  EGLDisplay display = SurfacelessDisplay(error);
  if (display == EGL_NO_DISPLAY) return nullptr;
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    error = EglError("eglBindAPI(EGL_OPENGL_ES_API)");
    return nullptr;
  }
  // Nothing is drawn to an EGL surface, so any ES 3 configuration will do.
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  // eglChooseConfig succeeds with a count of 0 when nothing matches, so the count is checked too.
  if (!eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs < 1) {
    error = "EGL offers no OpenGL ES 3 configuration on the surfaceless platform";
    return nullptr;
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) {
    error = EglError("eglCreateContext (OpenGL ES 3.0)");
    return nullptr;
  }
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    error = EglError("eglMakeCurrent without a surface");
    // No HeadlessGl owns the context yet, so no destructor would free it.
    eglDestroyContext(display, context);
    return nullptr;
  }
  std::unique_ptr<HeadlessGl> gl(new HeadlessGl());
  gl->display_ = display;
  gl->context_ = context;
  glGenFramebuffers(1, &gl->framebuffer_);
  glGenRenderbuffers(1, &gl->colorBuffer_);
  gl->Resize(size);
  return gl;
}

HeadlessGl::~HeadlessGl() {
  glDeleteRenderbuffers(1, &colorBuffer_);
  glDeleteFramebuffers(1, &framebuffer_);
  if (eglGetCurrentContext() == context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display_, context_);
}

void HeadlessGl::Resize(glm::ivec2 size) {
  glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
  // A side of 0 or less becomes 1, as an empty attachment would leave the framebuffer incomplete:
  // (0, 720) gives 1x720.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x > 0 ? size.x : 1, size.y > 0 ? size.y : 1);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
}

}  // namespace tov
