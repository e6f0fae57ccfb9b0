// The browser platform: a WebGL2 context on the page's "#canvas", pointer input from mouse
// and touch, the accelerometer from DeviceMotion (or from the page's on-screen shake and
// turn-over buttons where there is no sensor), real time from the page's clock, the
// language from navigator.language, and links opened in a new tab.
//
// Frames are driven by the page (frame_loop_web.cpp), so WaitForNextFrame does nothing:
// pacing happens there. Create one on the heap; it must outlive the frame loop, which
// runs after main() has returned.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

// EMSCRIPTEN_KEEPALIVE for the web entry point's exports: the app folder includes no
// Emscripten header of its own.
#include <emscripten/em_macros.h>

#include "engine/platform/platform.h"

namespace tov {

class WebPlatform : public Platform {
 public:
  static constexpr const char* cCanvasSelector = "#canvas";
  static constexpr double cStandardGravity = 9.80665;  // m/s² in one g

  // Creates the WebGL2 context and starts listening to the page. A missing context or
  // motion sensor is logged; the game then runs without pictures or with the phone
  // lying still.
  WebPlatform();
  ~WebPlatform() override;
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  std::string_view Name() const override { return "web"; }
  bool PollInput(std::int64_t frame, InputState& input) override;
  double FrameDelta(const Clock& clock) override;
  void Present() override;
  void WaitForNextFrame(const Clock&) override {}
  SystemLanguage GetSystemLanguage() const override { return language_; }
  void OpenUrl(const std::string& url) override;
  std::string OwnPageAddress(const std::string& served, const std::string& local) override;
  void Vibrate(int milliseconds) override;
  void TuneSimulatedMotion(const SimulatedMotionTuning& tuning) override { simulatedMotion_.SetTuning(tuning); }
  glm::ivec2 ScreenSize() const override { return drawableSize_; }
  bool HasGraphics() const override { return HasWebGl2(); }
  // None: the browser build has no ImGui, and its panels draw nothing.
  std::unique_ptr<Gui> CreateGui() override;
  // The page's localStorage.
  std::unique_ptr<PrefsStorage> OpenPrefsStorage() const override;
  // OpenAL over Web Audio, made in the run's second frame (engine/audio/audio_device.h).
  std::unique_ptr<AudioDevice> OpenAudioDevice() const override;

  // True when the browser gave a WebGL 2 context (not a quiet WebGL 1 fallback).
  bool HasWebGl2() const { return context_ > 0; }

  // The page address's "scene=NAME" (letters, digits and _), the first scene to load, for
  // benchmarks and for trying one scene; empty when the address names none.
  std::string SceneFromAddress() const;
  // Shows the page's notice that the address's scene could not be loaded (the title is
  // shown instead), or, for an empty `scene`, that not even the title could.
  void ShowSceneMissing(const std::string& scene) const;

  // How this browser reports a phone lying face up: +1 for z = +9.8 m/s² (the reaction to
  // gravity, the standard), -1 for the opposite. Until told, the platform guesses from the
  // browser (see invertedMotionSign_); the page measures it once per device and tells.
  void SetFaceUpSign(int sign);
  // From now on the reading comes from the on-screen buttons, not the sensor (motion
  // refused or absent). It cannot be switched back: a sensor that appears later would
  // fight the buttons.
  void UseMotionButtons();
  // The buttons' state: the shake button held; turn-over pressed since the last call.
  void PressMotionButtons(bool shakeHeld, bool turnOverPressed);

 private:
  struct Events;  // the page's event callbacks
  friend struct Events;

  // Reads the canvas's CSS size from its layout (forcing one if the page changed).
  void MeasureCanvas();
  // Matches the drawing buffer to the canvas's CSS size times the device pixel ratio.
  void FitCanvas();
  glm::vec2 ToDrawable(double cssX, double cssY) const;
  void PointerDown(glm::vec2 position);
  void PointerMove(glm::vec2 position);
  void PointerUp(glm::vec2 position);

  int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE; 0 without one
  glm::ivec2 drawableSize_{0, 0};
  glm::dvec2 cssSize_{0.0, 0.0};  // kept by the page as layout changes it, where it can
  bool followingCanvasSize_ = false;
  SystemLanguage language_ = SystemLanguage::Unknown;

  double lastFrameMs_ = -1.0;  // negative before the first frame and after the page was hidden

  // The browser reports accelerationIncludingGravity the opposite way round to the
  // standard: guessed true on iOS, then set by the page's check.
  bool invertedMotionSign_ = false;
  glm::vec3 acceleration_ = InputState::cFaceUpStill;
  double lastDeltaSeconds_ = 0.0;

  bool motionButtons_ = false;
  SimulatedMotion simulatedMotion_;
  SimulatedMotion::Controls buttons_;  // turnOverPressed: since the last PollInput

  glm::vec2 pointerPosition_{0.0f};
  bool pointerDown_ = false;
  bool pointerPressed_ = false;   // since the last PollInput
  bool pointerReleased_ = false;  // since the last PollInput
  long activeTouch_ = -1;         // the touch that drives the pointer; -1 for none
};

}  // namespace tov
