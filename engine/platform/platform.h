// The seam every platform implements: the window and GL context, input, the frame clock,
// presenting, pacing, the system language, opening addresses, the storage each run keeps
// its preferences in, each run's audio device, and the frame loop that drives it. One implementation file per
// platform (headless, desktop, web); the build or the command line picks one, and the game
// reaches a platform only through this interface (the entry points make the platform).
#pragma once

#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "engine/input/input.h"
#include "engine/input/simulated_motion.h"
#include "engine/platform/local_site.h"
#include "engine/platform/system_language.h"

namespace tov {

class AudioDevice;
class Clock;
class Gui;
class PrefsStorage;
class Runtime;

class Platform {
 public:
  virtual ~Platform() = default;

  virtual std::string_view Name() const = 0;
  // The input step: fills `input` for the frame `frame` (0 is the first). Returns false
  // when the player has asked to quit.
  virtual bool PollInput(std::int64_t frame, InputState& input) = 0;
  // Seconds between the start of the previous frame and this one. Called once per frame,
  // right after PollInput (the desktop platform times the frame there).
  virtual double FrameDelta(const Clock& clock) = 0;
  // Shows the finished frame. The renderer has drawn it by then: presenting must not draw
  // over it.
  virtual void Present() = 0;
  // Waits until the next frame is due at the clock's target frame rate.
  virtual void WaitForNextFrame(const Clock& clock) = 0;
  virtual SystemLanguage GetSystemLanguage() const = 0;
  // Hands `url` to the system's opener; failures are logged, not reported.
  virtual void OpenUrl(const std::string& url) = 0;
  // The address of the game's own copy of a linked page: `served` is its path within the
  // browser bundle (resolved against the page's own address there), `local` the file
  // under OwnSite() elsewhere. Empty, with the reason logged, where there is no copy.
  virtual std::string OwnPageAddress(const std::string& /*served*/, const std::string& local) {
    return ownSite_.Address(local);
  }
  // A vibration of about `milliseconds` where the device has one (a phone's vibration
  // motor in the browser, a game controller's rumble on the desktop); nothing elsewhere.
  virtual void Vibrate(int /*milliseconds*/) {}
  // The strengths of the accelerometer simulated from keys and drags, where the platform
  // simulates one (the desktop without a sensor, the browser's motion buttons).
  virtual void TuneSimulatedMotion(const SimulatedMotionTuning& /*tuning*/) {}
  // The installed copies, which the entry point points at its folder.
  LocalSite& OwnSite() { return ownSite_; }
  // The drawable size in pixels.
  virtual glm::ivec2 ScreenSize() const = 0;
  // A GL ES 3.0 / WebGL2 context is current on this thread, so the runtime renders. Asked
  // once, when the runtime is made.
  virtual bool HasGraphics() const { return false; }
  // A short help on the controls to show over the game (the keys that stand in for a
  // phone's motion) in `language` (Japanese, else English), or empty for none.
  virtual std::string_view InputHint(SystemLanguage /*language*/) const { return {}; }
  // The framebuffer that stands for the screen: 0, the window's own, unless the platform
  // draws offscreen.
  virtual unsigned ScreenFramebuffer() const { return 0; }
  // The immediate-mode GUI drawn over the screen, made once the renderer exists; nullptr
  // where the platform draws none (the runtime then uses a NullGui). Every platform says,
  // so that this interface needs nothing of engine/gui/ but the name.
  virtual std::unique_ptr<Gui> CreateGui() = 0;

  // ---- what each run is handed as its runtime is made ----
  // Where the run keeps its preferences (engine/prefs/prefs_storage.h): natively the file
  // given to SetPrefsFile (the desktop's configuration file, a headless run's --prefs), in
  // the browser the page's localStorage; nullptr keeps them in memory for the run only.
  virtual std::unique_ptr<PrefsStorage> OpenPrefsStorage() const;
  // The file native runs keep preferences in; empty (the default): memory only.
  void SetPrefsFile(std::filesystem::path file) { prefsFile_ = std::move(file); }
  // Where the run's sound goes (engine/audio/audio_device.h), never nullptr: on the desktop
  // and in the browser OpenAL, opened after the run's first frame; silent by default
  // (headless runs) and wherever no output opens.
  virtual std::unique_ptr<AudioDevice> OpenAudioDevice() const;

 private:
  LocalSite ownSite_;
  std::filesystem::path prefsFile_;
};

// Runs frames until the platform asks to quit, waiting between them for the target frame
// rate. Natively a plain loop; in the browser the page drives frames (frame_loop_web.cpp).
// `onQuit` runs once, after the last frame (in the browser the loop outlives main()).
void RunFrameLoop(Runtime& runtime, std::function<void()> onQuit);

}  // namespace tov
