// The headless platform: no window, no real time. Each frame lasts exactly one target
// frame (unless a test stalls one), so runs are deterministic and a minute of play takes
// milliseconds. Input comes from a script (readings and clicks by frame) or from calls
// made by tests.
//
// It draws only when asked (EnableGraphics): into an offscreen screen through EGL, so that
// screenshots and render statistics work. Tests that do not draw run without GL.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/platform.h"

namespace tov {

class HeadlessGl;
struct Script;
struct ScriptCommand;

class HeadlessPlatform : public Platform {
 public:
  HeadlessPlatform();
  ~HeadlessPlatform() override;
  HeadlessPlatform(const HeadlessPlatform&) = delete;
  HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

  // Makes a GL context and an offscreen screen of ScreenSize(); call before the runtime is
  // made. False when EGL cannot give one: that is logged, and the run goes on without
  // drawing. One headless platform with graphics at a time.
  bool EnableGraphics();

  // Readings and clicks of `script` are delivered on their frames.
  void SetScript(const Script& script);
  // The reading from the next frame on.
  void SetAcceleration(glm::vec3 reading) { acceleration_ = reading; }
  // The pointer (pixels, origin top left) and its primary button from the next frame on.
  void SetPointer(glm::vec2 position, bool down) {
    pointer_ = position;
    pointerDown_ = down;
  }
  // A click delivered in the next frame's input step.
  void QueueClick(std::string target) { queuedClicks_.push_back(std::move(target)); }
  // The pointer pressed at `point` (pixels, origin top left) in the next frame and released
  // in the one after.
  void QueueTap(glm::vec2 point) { queuedTaps_.push_back(point); }
  void SetSystemLanguage(SystemLanguage language) { language_ = language; }
  // The screen's size in pixels (default 1080x1920, a portrait phone).
  void SetScreenSize(glm::ivec2 size);
  // Frames after which PollInput asks to quit; negative runs without end.
  void SetFrameLimit(std::int64_t frames) { frameLimit_ = frames; }
  // The next frame comes `seconds` after the previous one, as after a stall or a browser
  // tab hidden for that long (the clock counts it as at most Clock::cMaxDeltaTime).
  void StallNextFrame(double seconds) { stallSeconds_ = seconds; }

  std::string_view Name() const override { return "headless"; }
  bool PollInput(std::int64_t frame, InputState& input) override;
  double FrameDelta(const Clock& clock) override;
  void Present() override {}
  void WaitForNextFrame(const Clock&) override {}
  SystemLanguage GetSystemLanguage() const override { return language_; }
  // Nothing leaves a headless run; the runtime keeps the address for dumps.
  void OpenUrl(const std::string&) override {}
  // Headless runs have no motor: the requests are kept for tests to read.
  void Vibrate(int milliseconds) override { vibrations_.push_back(milliseconds); }
  const std::vector<int>& Vibrations() const { return vibrations_; }
  glm::ivec2 ScreenSize() const override { return screenSize_; }
  bool HasGraphics() const override { return gl_ != nullptr; }
  unsigned ScreenFramebuffer() const override;
  std::unique_ptr<Gui> CreateGui() override;

 private:
  // Holds the pointer down at `point` until the next frame; true.
  bool PressPointer(glm::vec2 point);

  std::vector<ScriptCommand> inputs_;  // accel, click and tap commands, by frame
  std::vector<glm::vec2> queuedTaps_;
  bool releasePending_ = false;
  std::size_t nextInput_ = 0;
  glm::vec3 acceleration_ = InputState::cFaceUpStill;
  glm::vec2 pointer_{0.0f};
  bool pointerDown_ = false;
  std::vector<std::string> queuedClicks_;
  std::vector<int> vibrations_;
  SystemLanguage language_;
  glm::ivec2 screenSize_{1080, 1920};
  std::int64_t frameLimit_ = -1;
  double stallSeconds_ = 0.0;  // 0: none pending
  std::unique_ptr<HeadlessGl> gl_;
};

// The system language from the POSIX locale variables (LC_ALL, LC_MESSAGES, LANG).
SystemLanguage LocaleSystemLanguage();

}  // namespace tov
