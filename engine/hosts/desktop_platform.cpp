// The desktop platform on SDL2, and the only file that includes SDL headers.
#include "engine/hosts/desktop_platform.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/gui/imgui_gui.h"
#include "engine/hosts/headless_platform.h"
#include "engine/hosts/input_hint_texts.h"
#include "engine/input/simulated_motion.h"
#include "engine/log/log.h"
#include "engine/time/clock.h"

extern char** environ;

namespace tov {
namespace {

// Sleeps can overrun by up to about a millisecond; the last stretch is spun instead.
constexpr double cSpinSeconds = 0.001;

#ifdef __APPLE__
constexpr const char* cUrlOpener = "open";
#else
constexpr const char* cUrlOpener = "xdg-open";
#endif

std::string SdlFailure(const char* call) { return std::string(call) + " failed: " + SDL_GetError(); }

// SDL's sensors report m/s² in the Android convention: x to the right of the screen, y to
// its top, z out of its face, and the force that holds the device up, so a phone lying
// face up reads z = +9.8. The game reads gravity itself in g: the same axes, signs flipped.
glm::vec3 FromPhoneAxes(glm::vec3 reading) { return -reading / SDL_STANDARD_GRAVITY; }

// A controller held in front of you reads x to the right, y out of its face and z towards
// the player. It stands in for a phone whose screen is the controller's face and whose top
// is its far edge, so the phone's (x, y, z) are the controller's (x, -z, y): lying flat,
// face up, it reads (0, 0, -1).
glm::vec3 FromControllerAxes(glm::vec3 reading) { return FromPhoneAxes({reading.x, -reading.z, reading.y}); }

// The accelerometer of a device SDL knows: a phone-like sensor, or the motion sensor of
// a game controller.
class DeviceAccelerometer {
 public:
  DeviceAccelerometer() = default;
  DeviceAccelerometer(const DeviceAccelerometer&) = delete;
  DeviceAccelerometer& operator=(const DeviceAccelerometer&) = delete;
  ~DeviceAccelerometer() { Close(); }

  // Opens the first accelerometer sensor, else the first controller that has one.
  bool OpenAny() {
    for (int i = 0; i < SDL_NumSensors() && !IsOpen(); ++i) {
      if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
      sensor_ = SDL_SensorOpen(i);
      if (!sensor_) {
        Log::Warning("desktop: accelerometer sensor " + std::to_string(i) +
                     " did not open: " + SdlFailure("SDL_SensorOpen"));
        continue;
      }
      const char* name = SDL_SensorGetName(sensor_);
      name_ = name ? name : "accelerometer sensor";
    }
    for (int i = 0; i < SDL_NumJoysticks() && !IsOpen(); ++i) OpenController(i);
    return IsOpen();
  }

  // Opens the controller at joystick index `index` if it has an accelerometer and no
  // device is open yet.
  bool OpenController(int index) {
    if (IsOpen() || !SDL_IsGameController(index)) return false;
    SDL_GameController* controller = SDL_GameControllerOpen(index);
    if (!controller) {
      Log::Warning("desktop: controller " + std::to_string(index) +
                   " did not open: " + SdlFailure("SDL_GameControllerOpen"));
      return false;
    }
    if (!SDL_GameControllerHasSensor(controller, SDL_SENSOR_ACCEL)) {
      SDL_GameControllerClose(controller);
      return false;
    }
    const char* name = SDL_GameControllerName(controller);
    if (SDL_GameControllerSetSensorEnabled(controller, SDL_SENSOR_ACCEL, SDL_TRUE) != 0) {
      Log::Warning(std::string("desktop: the accelerometer of controller \"") + (name ? name : "?") +
                   "\" could not be switched on: " + SdlFailure("SDL_GameControllerSetSensorEnabled"));
      SDL_GameControllerClose(controller);
      return false;
    }
    controller_ = controller;
    name_ = name ? name : "game controller";
    return true;
  }

  // Closes the device if it is the controller with joystick instance `id`; true if it was.
  bool CloseIfController(SDL_JoystickID id) {
    if (!controller_ || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) != id) return false;
    Close();
    return true;
  }

  bool IsOpen() const { return sensor_ || controller_; }
  const std::string& Name() const { return name_; }
  SDL_GameController* Controller() const { return controller_; }

  // The latest reading in the game's convention; none before the device has reported
  // (SDL gives zeros until then, which would read as free fall).
  std::optional<glm::vec3> Read() const {
    float v[3] = {0.0f, 0.0f, 0.0f};
    const bool read = sensor_
                          ? SDL_SensorGetData(sensor_, v, 3) == 0
                          : controller_ && SDL_GameControllerGetSensorData(controller_, SDL_SENSOR_ACCEL, v, 3) == 0;
    const glm::vec3 reading(v[0], v[1], v[2]);
    if (!read || reading == glm::vec3(0.0f)) return std::nullopt;
    return sensor_ ? FromPhoneAxes(reading) : FromControllerAxes(reading);
  }

 private:
  void Close() {
    if (sensor_) SDL_SensorClose(sensor_);
    if (controller_) SDL_GameControllerClose(controller_);
    sensor_ = nullptr;
    controller_ = nullptr;
    name_.clear();
  }

  SDL_Sensor* sensor_ = nullptr;
  SDL_GameController* controller_ = nullptr;
  std::string name_;
};

// Real time between frame starts, and the schedule frames are paced to, in ticks of the
// performance counter.
class FrameTimer {
 public:
  FrameTimer() : ticksPerSecond_(static_cast<double>(SDL_GetPerformanceFrequency())) {}

  // Marks the start of a frame. Seconds since the previous start (a stall or a dragged
  // window counts for at most Clock::cMaxDeltaTime); none on the first frame.
  std::optional<double> StartFrame() {
    const Uint64 now = SDL_GetPerformanceCounter();
    std::optional<double> elapsed;
    if (frameStart_) elapsed = static_cast<double>(now - *frameStart_) / ticksPerSecond_;
    frameStart_ = now;
    return elapsed;
  }

  // Waits until the next frame of `frameSeconds` is due. The schedule advances by whole
  // frames so that rounding in sleeps does not add up; after falling more than a frame
  // behind it restarts from now rather than rushing frames out to catch up.
  void WaitForNextFrame(double frameSeconds) {
    const auto period = static_cast<Uint64>(std::llround(ticksPerSecond_ * frameSeconds));
    nextDue_ = nextDue_ ? *nextDue_ + period : frameStart_.value_or(SDL_GetPerformanceCounter()) + period;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now > *nextDue_ + period) {
      nextDue_ = now;
      return;
    }
    for (Uint64 t = now; t < *nextDue_; t = SDL_GetPerformanceCounter()) {
      const double remaining = static_cast<double>(*nextDue_ - t) / ticksPerSecond_;
      // Not SDL_Delay: its whole milliseconds would leave up to a millisecond more to spin.
      if (remaining > cSpinSeconds)
        std::this_thread::sleep_for(std::chrono::duration<double>(remaining - cSpinSeconds));
    }
  }

 private:
  double ticksPerSecond_;
  std::optional<Uint64> frameStart_;
  std::optional<Uint64> nextDue_;
};

// An opener started for an address and not yet reaped.
struct UrlOpener {
  pid_t pid;
  std::string url;
};

// The system language from the locale variables; where they name none we know, from
// the languages SDL finds in the system's preferences.
SystemLanguage DesktopSystemLanguage() {
  SystemLanguage language = LocaleSystemLanguage();
  if (language != SystemLanguage::Unknown) return language;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    for (const SDL_Locale* l = locales; l->language && language == SystemLanguage::Unknown; ++l)
      language = SystemLanguageFromCode(l->language);
    SDL_free(locales);
  }
  return language;
}

class DesktopPlatform final : public Platform {
 public:
  DesktopPlatform() = default;
  DesktopPlatform(const DesktopPlatform&) = delete;
  DesktopPlatform& operator=(const DesktopPlatform&) = delete;

  ~DesktopPlatform() override {
    device_.reset();
    if (rumble_) SDL_GameControllerClose(rumble_);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
  }

  // Starts SDL and opens the window; false with `error` set when it cannot.
  bool Open(const DesktopOptions& options, std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      error = SdlFailure("SDL_Init(SDL_INIT_VIDEO)");
      return false;
    }
    sdlStarted_ = true;
    // With no display SDL falls back to drivers that show nothing, and the game would
    // run unseen. They are kept only when asked for by name.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
      error =
          "no display found: SDL reached no X11 or Wayland display (see DISPLAY and WAYLAND_DISPLAY) and could only "
          "fall back to its \"" +
          std::string(driver) + "\" video driver, which shows nothing";
      return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      error = SdlFailure("SDL_CreateWindow");
      return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      error = SdlFailure("SDL_GL_CreateContext (OpenGL ES 3.0)");
      return false;
    }
    // Frames are paced by WaitForNextFrame, not by the display: the game moves its target
    // between 60 and 30 frames per second, which a swap tied to a 75 or 144 Hz display
    // cannot follow, and a swap that blocked as well would make every frame wait twice.
    if (SDL_GL_SetSwapInterval(0) != 0)
      Log::Info("desktop: " + SdlFailure("SDL_GL_SetSwapInterval(0)") + "; frames may also wait for the display");
    language_ = DesktopSystemLanguage();
    OpenMotionSource();
    return true;
  }

  std::string_view Name() const override { return "desktop"; }

  bool PollInput(std::int64_t, InputState& input) override {
    elapsed_ = timer_.StartFrame();
    if (!openers_.empty()) ReapOpeners();
    input.pointerPressedThisFrame = false;
    input.pointerReleasedThisFrame = false;
    const glm::vec2 pixelsPerPoint = PixelsPerPoint();
    SimulatedMotion::Controls controls;
    bool quit = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          quit = true;
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
          break;
        case SDL_KEYDOWN:
          if (e.key.keysym.sym == SDLK_ESCAPE) quit = true;
          if (e.key.keysym.sym == SDLK_f && !e.key.repeat) controls.turnOverPressed = true;
          if (e.key.keysym.sym == SDLK_h && !e.key.repeat) hintShown_ = !hintShown_;
          break;
        case SDL_MOUSEMOTION:
          input.pointerPosition = glm::vec2(e.motion.x, e.motion.y) * pixelsPerPoint;
          if (e.motion.state & SDL_BUTTON_LMASK)
            controls.drag += glm::vec2(e.motion.xrel, e.motion.yrel) * pixelsPerPoint;
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          if (e.button.button != SDL_BUTTON_LEFT) break;
          input.pointerPosition = glm::vec2(e.button.x, e.button.y) * pixelsPerPoint;
          input.pointerDown = e.type == SDL_MOUSEBUTTONDOWN;
          if (input.pointerDown) {
            input.pointerPressedThisFrame = true;
          } else {
            input.pointerReleasedThisFrame = true;
          }
          break;
        case SDL_CONTROLLERDEVICEADDED:
          if (device_ && device_->OpenController(e.cdevice.which)) AnnounceMotionSource();
          break;
        case SDL_CONTROLLERDEVICEREMOVED:
          if (rumble_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(rumble_)) == e.cdevice.which) {
            SDL_GameControllerClose(rumble_);
            rumble_ = nullptr;
          }
          if (device_ && device_->CloseIfController(e.cdevice.which)) {
            device_->OpenAny();
            AnnounceMotionSource();
          }
          break;
        default:
          break;
      }
      if (guiEvents_) ImGui_ImplSDL2_ProcessEvent(&e);
    }
    if (device_ && device_->IsOpen()) {
      input.acceleration = device_->Read().value_or(input.acceleration);
    } else {
      const Uint8* keys = SDL_GetKeyboardState(nullptr);
      controls.hardShakeHeld = keys[SDL_GetScancodeFromKey(SDLK_SPACE)] != 0;
      controls.gentleShakeHeld = keys[SDL_GetScancodeFromKey(SDLK_g)] != 0;
      // The first frame has no time behind it: nothing swings and no drag has a speed.
      input.acceleration = simulated_.Advance(elapsed_.value_or(0.0), controls);
    }
    return !quit;
  }

  double FrameDelta(const Clock& clock) override { return elapsed_.value_or(clock.TargetFrameSeconds()); }

  // The renderer has drawn the frame into the window's framebuffer.
  void Present() override { SDL_GL_SwapWindow(window_); }

  bool HasGraphics() const override { return context_ != nullptr; }

  // OpenAL on the system's output, opened in the run's second frame.
  std::unique_ptr<AudioDevice> OpenAudioDevice() const override { return OpenAudioDeviceAfterFirstFrame(); }

  // ImGui reads the pointer from the frame's input; its SDL2 backend adds the keyboard
  // and text entry.
  std::unique_ptr<Gui> CreateGui() override {
    auto gui = CreateImGuiGui(*this, [this] {
      ImGui_ImplSDL2_Shutdown();
      guiEvents_ = false;
    });
    if (gui) guiEvents_ = ImGui_ImplSDL2_InitForOpenGL(window_, context_);
    return gui;
  }

  void WaitForNextFrame(const Clock& clock) override { timer_.WaitForNextFrame(clock.TargetFrameSeconds()); }

  SystemLanguage GetSystemLanguage() const override { return language_; }

  std::string_view InputHint(SystemLanguage language) const override {
    if (!hintShown_) return {};
    return language == SystemLanguage::Japanese ? std::string_view(hintJa_) : std::string_view(hintEn_);
  }

  // The opener gets the address as one argument, never through a shell, and is not
  // waited for: PollInput reaps it later, without a SIGCHLD handler that could clash
  // with one installed elsewhere.
  void OpenUrl(const std::string& url) override {
    std::string program = cUrlOpener;
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    const int failure = posix_spawnp(&pid, cUrlOpener, nullptr, nullptr, argv, environ);
    if (failure != 0) {
      Log::Warning("desktop: could not open " + url + ": " + cUrlOpener + " did not start (" + std::strerror(failure) +
                   ")");
      return;
    }
    openers_.push_back({pid, url});
  }

  void TuneSimulatedMotion(const SimulatedMotionTuning& tuning) override { simulated_.SetTuning(tuning); }

  // The motion controller's rumble, else the first game controller's (opened on first use
  // and kept, since closing it stops the rumble).
  void Vibrate(int milliseconds) override {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    SDL_GameController* controller = device_ ? device_->Controller() : nullptr;
    if (!controller) {
      for (int i = 0; i < SDL_NumJoysticks() && !rumble_; ++i)
        if (SDL_IsGameController(i)) rumble_ = SDL_GameControllerOpen(i);
      controller = rumble_;
    }
    if (!controller) return;
    const Uint32 duration = static_cast<Uint32>(std::max(milliseconds, 0));
    if (SDL_GameControllerRumble(controller, 0xC000, 0xC000, duration) != 0 && !rumbleRefused_) {
      rumbleRefused_ = true;  // a controller without motors says so on every call
      Log::Info("desktop: no rumble: " + SdlFailure("SDL_GameControllerRumble"));
    }
  }

  glm::ivec2 ScreenSize() const override {
    glm::ivec2 size{0};
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
  }

 private:
  // A device accelerometer if SDL finds one, else the simulation. The subsystems are
  // optional: without them the keys and mouse stand in.
  void OpenMotionSource() {
    if (SDL_InitSubSystem(SDL_INIT_SENSOR | SDL_INIT_GAMECONTROLLER) != 0) {
      Log::Warning("desktop: no device accelerometer can be read: " + SdlFailure("SDL_InitSubSystem"));
    } else {
      device_.emplace();
      device_->OpenAny();
    }
    AnnounceMotionSource();
  }

  void AnnounceMotionSource() {
    if (device_ && device_->IsOpen()) {
      Log::Info("desktop: reading the accelerometer of \"" + device_->Name() + "\"");
      hintEn_ = input_hint::Device(device_->Name(), SystemLanguage::English);
      hintJa_ = input_hint::Device(device_->Name(), SystemLanguage::Japanese);
      return;
    }
    hintEn_ = input_hint::cKeysEn;
    hintJa_ = input_hint::cKeysJa;
    if (!keyHintShown_) {
      keyHintShown_ = true;
      std::fprintf(stderr, "tovenra: no accelerometer found, the keys stand in for it.\n%s\n",
                   std::string(input_hint::cKeysEn).c_str());
    }
  }

  // Window coordinates (which mouse events use) to drawable pixels; they differ on
  // high-density displays.
  glm::vec2 PixelsPerPoint() const {
    glm::ivec2 points{0};
    SDL_GetWindowSize(window_, &points.x, &points.y);
    if (points.x <= 0 || points.y <= 0) return glm::vec2(1.0f);
    return glm::vec2(ScreenSize()) / glm::vec2(points);
  }

  void ReapOpeners() {
    std::erase_if(openers_, [](const UrlOpener& opener) {
      int status = 0;
      const pid_t reaped = waitpid(opener.pid, &status, WNOHANG);
      if (reaped == 0) return false;
      // -1 means it is gone already (reaped elsewhere, or SIGCHLD is ignored).
      if (reaped == opener.pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        const std::string how = WIFEXITED(status) ? "exited with status " + std::to_string(WEXITSTATUS(status))
                                                  : "was killed by signal " + std::to_string(WTERMSIG(status));
        Log::Warning("desktop: could not open " + opener.url + ": " + cUrlOpener + " " + how);
      }
      return true;
    });
  }

  bool sdlStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::optional<DeviceAccelerometer> device_;  // engaged once the sensor subsystems run
  bool guiEvents_ = false;                     // ImGui's SDL2 backend is initialised and takes the events
  SimulatedMotion simulated_;
  // The hint in each language, remade when the motion source changes.
  std::string hintEn_;
  std::string hintJa_;
  bool hintShown_ = true;
  SDL_GameController* rumble_ = nullptr;
  bool rumbleRefused_ = false;
  bool keyHintShown_ = false;
  FrameTimer timer_;
  std::optional<double> elapsed_;
  SystemLanguage language_ = SystemLanguage::Unknown;
  std::vector<UrlOpener> openers_;
};

}  // namespace

std::unique_ptr<Platform> CreateDesktopPlatform(const DesktopOptions& options, std::string& error) {
  auto platform = std::make_unique<DesktopPlatform>();
  if (!platform->Open(options, error)) return nullptr;
  return platform;
}

}  // namespace tov
