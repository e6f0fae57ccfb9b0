// The smallest program the browser bundle could be: a WebGL 2 context cleared every frame,
// linked with the game's flags. scripts/build-web.sh reads every size of the bundle
// against this one's.
#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

namespace {

void Frame() {
  glClearColor(0.98f, 0.89f, 0.91f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

int main() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
  if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) return 1;
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}
