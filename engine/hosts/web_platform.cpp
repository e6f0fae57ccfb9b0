#include "engine/hosts/web_platform.h"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/gui/gui.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs_storage.h"
#include "engine/time/clock.h"

// EM_JS bodies pass through the C preprocessor: strings must use "" ('' is a character
// constant error), and these stay at global scope because they are extern "C".

// clang-format off
EM_JS(void, tovenra_web_language, (char* out, int size), {
  var language = (typeof navigator !== "undefined" && navigator.language) || "";
  stringToUTF8(language, out, size);
});

EM_JS(void, tovenra_web_scene_parameter, (char* out, int size), {
  stringToUTF8(new URLSearchParams(location.search).get("scene") || "", out, size);
});

// iOS browsers all run WebKit and report accelerationIncludingGravity with the opposite
// sign to every other engine. iPadOS 13+ sends a desktop Macintosh user agent, so touch
// support is the only thing that gives it away.
EM_JS(int, tovenra_web_is_ios, (), {
  var ua = navigator.userAgent || "";
  if (/iPad|iPhone|iPod/.test(ua)) return 1;
  return /Macintosh/.test(ua) && navigator.maxTouchPoints > 1 ? 1 : 0;
});

// emscripten_set_devicemotion_callback reports success even where the event does not
// exist (insecure origins, desktop Firefox), so ask the page.
EM_JS(int, tovenra_web_has_device_motion, (), { return "DeviceMotionEvent" in window ? 1 : 0; });

// With "noopener" window.open returns null even on success, so only a throw (a malformed
// address, a sandboxed frame) is known to have failed.
EM_JS(int, tovenra_web_open_url, (const char* url), {
  try {
    window.open(UTF8ToString(url), "_blank", "noopener");
    return 1;
  } catch (e) {
    return 0;
  }
});
// The page's own words (web/page/strings.js), in the player's language.
EM_JS(void, tovenra_web_show_scene_missing, (const char* scene), {
  const page = window.TovenraPage;
  if (!page || !page.showNotice) return;
  const name = UTF8ToString(scene);
  page.showNotice(name ? page.text.sceneMissing(name) : page.text.titleBroken);
});

// Where the browser has a vibration motor and allows it (Android; not iOS Safari).
EM_JS(void, tovenra_web_vibrate, (int milliseconds), {
  if (typeof navigator.vibrate === "function") navigator.vibrate(milliseconds);
});

// A path of the bundle as an address beside the page itself, so a bundle hosted under a
// sub-path links its own pages there.
EM_JS(void, tovenra_web_own_address, (const char* path, char* out, int size), {
  var address = "";
  try {
    address = new URL(UTF8ToString(path), document.baseURI).href;
  } catch (e) {
  }
  stringToUTF8(address, out, size);
});
// The canvas's CSS size, written to `size` (two doubles) as layout changes it. Reading it
// from the canvas instead forces a layout inside the frame whenever the page changed since
// the last one. 0 where the browser has no ResizeObserver.
EM_JS(int, tovenra_web_follow_canvas_size, (const char* selector, double* size), {
  var canvas = document.querySelector(UTF8ToString(selector));
  if (!canvas || typeof ResizeObserver !== "function") return 0;
  Module.tovenraCanvasSize = new ResizeObserver(function(entries) {
    var box = entries[entries.length - 1].contentRect;
    HEAPF64[size >> 3] = box.width;
    HEAPF64[(size >> 3) + 1] = box.height;
  });
  Module.tovenraCanvasSize.observe(canvas);
  return 1;
});

EM_JS(void, tovenra_web_stop_following_canvas_size, (), {
  if (Module.tovenraCanvasSize) Module.tovenraCanvasSize.disconnect();
  Module.tovenraCanvasSize = null;
});
// clang-format on

namespace tov {
namespace {

// web/library_html5_fixes.js stores supportedFields at this offset: the toolchain's own
// fill never stores it.
static_assert(offsetof(EmscriptenDeviceMotionEvent, supportedFields) == 72);

}  // namespace

// The page's callbacks. The canvas fills the viewport from its top left corner
// (web/index.html), so client coordinates are canvas coordinates.
struct WebPlatform::Events {
  static WebPlatform& Self(void* user) { return *static_cast<WebPlatform*>(user); }

  static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* e, void* user) {
    WebPlatform& self = Self(user);
    const glm::vec2 position = self.ToDrawable(e->clientX, e->clientY);
    switch (type) {
      case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (e->button != 0) return EM_FALSE;
        self.PointerDown(position);
        return EM_TRUE;  // no text selection or focus ring on the canvas
      case EMSCRIPTEN_EVENT_MOUSEUP:
        if (e->button == 0 && self.activeTouch_ < 0) self.PointerUp(position);
        return EM_FALSE;
      case EMSCRIPTEN_EVENT_MOUSEMOVE:
        if (self.activeTouch_ < 0) self.PointerMove(position);
        return EM_FALSE;
    }
    return EM_FALSE;
  }

  // The first finger down drives the pointer until it lifts; other fingers are ignored.
  static EM_BOOL Touch(int type, const EmscriptenTouchEvent* e, void* user) {
    WebPlatform& self = Self(user);
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      if (!t.isChanged) continue;
      const glm::vec2 position = self.ToDrawable(t.clientX, t.clientY);
      if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
        if (self.activeTouch_ >= 0) continue;
        self.activeTouch_ = t.identifier;
        self.PointerDown(position);
      } else if (t.identifier == self.activeTouch_) {
        if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
          self.PointerMove(position);
        } else {
          self.activeTouch_ = -1;
          self.PointerUp(position);
        }
      }
    }
    // Keeps the page from scrolling and from sending the mouse events touches imitate.
    return EM_TRUE;
  }

  // rAF stops while the page is hidden; the first frame back must not count the time away
  // as game time, or every timer due in it would fire at once.
  static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    if (!e->hidden) Self(user).lastFrameMs_ = -1.0;
    return EM_FALSE;
  }

  static EM_BOOL Motion(int, const EmscriptenDeviceMotionEvent* e, void* user) {
    WebPlatform& self = Self(user);
    if (self.motionButtons_) return EM_FALSE;
    // Laptops send events without this field; they must not replace a real reading.
    if (!(e->supportedFields & EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ACCELERATION_INCLUDING_GRAVITY)) return EM_FALSE;
    const double x = e->accelerationIncludingGravityX;
    const double y = e->accelerationIncludingGravityY;
    const double z = e->accelerationIncludingGravityZ;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return EM_FALSE;
    // Browsers report the reaction to gravity (z +9.8 face up); the game wants gravity
    // itself in g (z -1 face up). Some (iOS, or as the page's check found) report it
    // the other way round.
    const double scale = (self.invertedMotionSign_ ? 1.0 : -1.0) / cStandardGravity;
    self.acceleration_ =
        glm::vec3(static_cast<float>(x * scale), static_cast<float>(y * scale), static_cast<float>(z * scale));
    return EM_FALSE;
  }
};

WebPlatform::WebPlatform() {
  char language[64] = {};
  tovenra_web_language(language, sizeof language);
  language_ = SystemLanguageFromCode(language);

  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.antialias = EM_FALSE;
  // The renderer uses WebGL 2 alone; enabling every extension the browser offers asks the
  // GPU process for each in turn, some 20 to 30 ms before the first frame.
  attributes.enableExtensionsByDefault = EM_FALSE;
  // The page made the context already, with these attributes (web/index.html).
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(cCanvasSelector, &attributes);
  if (context <= 0) {
    Log::Error("web: no WebGL 2 context on " + std::string(cCanvasSelector) + " (" + std::to_string(context) +
               "); nothing will be drawn");
  } else {
    emscripten_webgl_make_context_current(context);
    // A build linked without WebGL 2 support quietly gets WebGL 1, and the context's
    // attributes still say 2; only the version string tells.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version && std::string(version).find("WebGL 2.") != std::string::npos) {
      context_ = context;
    } else {
      Log::Error(std::string("web: asked for WebGL 2 and got \"") + (version ? version : "?") +
                 "\"; nothing will be drawn");
      emscripten_webgl_destroy_context(context);
    }
  }
  FitCanvas();  // measures the canvas: its size is not followed yet
  followingCanvasSize_ = tovenra_web_follow_canvas_size(cCanvasSelector, glm::value_ptr(cssSize_)) != 0;

  emscripten_set_mousedown_callback(cCanvasSelector, this, EM_FALSE, &Events::Mouse);
  // Moves and releases are followed outside the canvas too, so a drag that leaves the
  // page still ends.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &Events::Mouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &Events::Mouse);
  emscripten_set_touchstart_callback(cCanvasSelector, this, EM_FALSE, &Events::Touch);
  emscripten_set_touchmove_callback(cCanvasSelector, this, EM_FALSE, &Events::Touch);
  emscripten_set_touchend_callback(cCanvasSelector, this, EM_FALSE, &Events::Touch);
  emscripten_set_touchcancel_callback(cCanvasSelector, this, EM_FALSE, &Events::Touch);

  emscripten_set_visibilitychange_callback(this, EM_FALSE, &Events::Visibility);

  invertedMotionSign_ = tovenra_web_is_ios() != 0;
  if (!tovenra_web_has_device_motion()) {
    Log::Warning("web: this page cannot read the motion sensor (it needs https); the phone reads as lying still");
  } else if (emscripten_set_devicemotion_callback(this, EM_FALSE, &Events::Motion) != EMSCRIPTEN_RESULT_SUCCESS) {
    Log::Warning("web: the motion sensor could not be followed; the phone reads as lying still");
  }
}

WebPlatform::~WebPlatform() {
  tovenra_web_stop_following_canvas_size();
  emscripten_set_mousedown_callback(cCanvasSelector, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchstart_callback(cCanvasSelector, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchmove_callback(cCanvasSelector, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchend_callback(cCanvasSelector, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchcancel_callback(cCanvasSelector, nullptr, EM_FALSE, nullptr);
  emscripten_set_devicemotion_callback(nullptr, EM_FALSE, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool WebPlatform::PollInput(std::int64_t, InputState& input) {
  // The pixel ratio is polled rather than read on resize events: a change of zoom or of
  // screen changes it without one.
  FitCanvas();
  if (motionButtons_) {
    // The frame's own length is known only after this step; the last one's is as good for
    // the pace of a shake.
    acceleration_ = simulatedMotion_.Advance(lastDeltaSeconds_, buttons_);
    buttons_.turnOverPressed = false;
  }
  input.acceleration = acceleration_;
  input.pointerPosition = pointerPosition_;
  input.pointerDown = pointerDown_;
  input.pointerPressedThisFrame = pointerPressed_;
  input.pointerReleasedThisFrame = pointerReleased_;
  pointerPressed_ = false;
  pointerReleased_ = false;
  return true;  // a page is never asked to quit
}

double WebPlatform::FrameDelta(const Clock& clock) {
  const double nowMs = emscripten_get_now();
  // A tab back from the background reports its whole hidden time here; the clock counts
  // it as one long frame (Clock::cMaxDeltaTime).
  const double delta = lastFrameMs_ < 0.0 ? clock.TargetFrameSeconds() : (nowMs - lastFrameMs_) / 1000.0;
  lastFrameMs_ = nowMs;
  lastDeltaSeconds_ = delta;
  return delta;
}

std::string WebPlatform::SceneFromAddress() const {
  char scene[80] = {};
  tovenra_web_scene_parameter(scene, sizeof scene);
  const std::string name = scene;
  const bool plain = name.size() <= 64 && std::all_of(name.begin(), name.end(),
                                                      [](unsigned char c) { return std::isalnum(c) != 0 || c == '_'; });
  if (plain) return name;
  Log::Warning("web: the address names the scene \"" + name + "\", which is no scene name; the title loads");
  ShowSceneMissing(name.substr(0, 64));
  return {};
}

void WebPlatform::ShowSceneMissing(const std::string& scene) const { tovenra_web_show_scene_missing(scene.c_str()); }

void WebPlatform::SetFaceUpSign(int sign) {
  if (sign != 1 && sign != -1) {
    Log::Warning("web: a face-up sign must be 1 or -1, not " + std::to_string(sign) + "; the sign stays as it was");
    return;
  }
  // The reading is -reported/g where the browser follows the standard, +reported/g where
  // it reports the other way round.
  invertedMotionSign_ = sign < 0;
}

void WebPlatform::UseMotionButtons() {
  if (motionButtons_) return;
  motionButtons_ = true;
  Log::Info("web: the phone's motion now comes from the on-screen buttons");
}

void WebPlatform::PressMotionButtons(bool shakeHeld, bool turnOverPressed) {
  buttons_.hardShakeHeld = shakeHeld;
  buttons_.turnOverPressed = buttons_.turnOverPressed || turnOverPressed;
}

// The browser shows the canvas when the frame callback returns.
void WebPlatform::Present() {}

void WebPlatform::OpenUrl(const std::string& url) {
  if (!tovenra_web_open_url(url.c_str())) Log::Warning("web: could not open " + url + ": the browser refused it");
}

void WebPlatform::Vibrate(int milliseconds) { tovenra_web_vibrate(milliseconds); }

std::unique_ptr<PrefsStorage> WebPlatform::OpenPrefsStorage() const { return MakeBrowserPrefsStorage(); }

std::unique_ptr<Gui> WebPlatform::CreateGui() { return nullptr; }
std::unique_ptr<AudioDevice> WebPlatform::OpenAudioDevice() const { return OpenAudioDeviceAfterFirstFrame(); }

std::string WebPlatform::OwnPageAddress(const std::string& served, const std::string&) {
  char address[2048] = {};
  tovenra_web_own_address(served.c_str(), address, static_cast<int>(sizeof address));
  if (address[0] == '\0') Log::Error("link not opened: \"" + served + "\" is not an address beside the page");
  return address;
}

void WebPlatform::MeasureCanvas() {
  double cssWidth = 0.0;
  double cssHeight = 0.0;
  if (emscripten_get_element_css_size(cCanvasSelector, &cssWidth, &cssHeight) == EMSCRIPTEN_RESULT_SUCCESS)
    cssSize_ = {cssWidth, cssHeight};
}

void WebPlatform::FitCanvas() {
  if (!followingCanvasSize_) MeasureCanvas();
  const double ratio = emscripten_get_device_pixel_ratio();
  const glm::ivec2 wanted(static_cast<int>(std::lround(cssSize_.x * ratio)),
                          static_cast<int>(std::lround(cssSize_.y * ratio)));
  if (wanted == drawableSize_ || wanted.x <= 0 || wanted.y <= 0) return;
  emscripten_set_canvas_element_size(cCanvasSelector, wanted.x, wanted.y);
  drawableSize_ = wanted;
}

glm::vec2 WebPlatform::ToDrawable(double cssX, double cssY) const {
  if (cssSize_.x <= 0.0 || cssSize_.y <= 0.0) return glm::vec2(0.0f);
  return glm::vec2(static_cast<float>(cssX * drawableSize_.x / cssSize_.x),
                   static_cast<float>(cssY * drawableSize_.y / cssSize_.y));
}

void WebPlatform::PointerDown(glm::vec2 position) {
  pointerPosition_ = position;
  pointerDown_ = true;
  pointerPressed_ = true;
}

void WebPlatform::PointerMove(glm::vec2 position) { pointerPosition_ = position; }

void WebPlatform::PointerUp(glm::vec2 position) {
  if (!pointerDown_) return;
  pointerPosition_ = position;
  pointerDown_ = false;
  pointerReleased_ = true;
}

}  // namespace tov
