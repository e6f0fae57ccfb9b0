/*
 * Feeds the runtime simulated input and time. PollInput merges what callers queued with the
 * script's commands, which SetScript sorts by frame and nextInput_ walks once, and derives the
 * pointer's press and release edges. For those edges the InputState passed in must still hold the
 * pointerDown of the previous frame. FrameDelta hands out the clock's target step, or a pending
 * stall once, instead of measuring time.
 */
#include "engine/hosts/headless_platform.h"

#include <algorithm>
#include <cstdlib>

#include "engine/automation/script.h"
#include "engine/gui/imgui_gui.h"
#include "engine/hosts/detail/headless_gl.h"
#include "engine/log/log.h"
#include "engine/time/clock.h"

namespace tov {

// The first variable that is set and not empty decides, whatever it maps to: LC_ALL=C keeps
// LANG=ja_JP.UTF-8 from being read.
SystemLanguage LocaleSystemLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return SystemLanguageFromCode(value);
  }
  return SystemLanguage::Unknown;
}

HeadlessPlatform::HeadlessPlatform() : language_(LocaleSystemLanguage()) {}

// Defined here because the header only forward-declares HeadlessGl, which unique_ptr must see
// whole to delete.
HeadlessPlatform::~HeadlessPlatform() = default;

bool HeadlessPlatform::EnableGraphics() {
  if (gl_) return true;
  std::string error;
  gl_ = HeadlessGl::Create(screenSize_, error);
  if (!gl_) {
    Log::Warning("headless: no GL context, so nothing is drawn (no screenshots, render statistics stay 0): " + error);
  }
  return gl_ != nullptr;
}

void HeadlessPlatform::SetScreenSize(glm::ivec2 size) {
  screenSize_ = size;
  if (gl_) gl_->Resize(size);
}

unsigned HeadlessPlatform::ScreenFramebuffer() const { return gl_ ? gl_->Framebuffer() : 0; }

std::unique_ptr<Gui> HeadlessPlatform::CreateGui() { return CreateImGuiGui(*this); }

void HeadlessPlatform::SetScript(const Script& script) {
  inputs_.clear();
  for (const ScriptCommand& c : script.commands) {
    if (c.kind == ScriptCommand::Kind::Accel || c.kind == ScriptCommand::Kind::Click ||
        c.kind == ScriptCommand::Kind::Tap)
      inputs_.push_back(c);
  }
  // Stable, so commands on the same frame keep their script order.
  std::stable_sort(inputs_.begin(), inputs_.end(),
                   [](const ScriptCommand& a, const ScriptCommand& b) { return a.frame < b.frame; });
  nextInput_ = 0;
}

bool HeadlessPlatform::PollInput(std::int64_t frame, InputState& input) {
  // With a limit of 3, frame 2 still runs and frame 3 asks to quit, leaving the input untouched.
  if (frameLimit_ >= 0 && frame >= frameLimit_) return false;
  for (std::string& click : queuedClicks_) input.clickTargets.push_back(std::move(click));
  queuedClicks_.clear();
  // A tap's release comes a frame after its press.
  if (releasePending_) {
    pointerDown_ = false;
    releasePending_ = false;
  }
  const bool wasDown = input.pointerDown;
  bool pressed = false;
  for (glm::vec2 point : queuedTaps_) pressed = PressPointer(point);
  queuedTaps_.clear();
  // Commands of earlier frames are consumed too, or they would block the queue; a late reading
  // still applies because it holds until replaced.
  while (nextInput_ < inputs_.size() && inputs_[nextInput_].frame <= frame) {
    const ScriptCommand& c = inputs_[nextInput_++];
    if (c.kind == ScriptCommand::Kind::Accel) {
      acceleration_ = c.acceleration;
    } else if (c.frame != frame) {
      continue;  // a click or tap before the run's first frame
    } else if (c.kind == ScriptCommand::Kind::Tap) {
      pressed = PressPointer(c.point);
    } else {
      input.clickTargets.push_back(c.argument);
    }
  }
  input.acceleration = acceleration_;
  // A tap on the frame after another releases the first and presses again at once.
  input.pointerReleasedThisFrame = wasDown && (!pointerDown_ || pressed);
  // Taps on frames 5 and 6 give a press on 5, a release and a press on 6, and a release on 7.
  input.pointerPressedThisFrame = pointerDown_ && (!wasDown || pressed);
  input.pointerPosition = pointer_;
  input.pointerDown = pointerDown_;
  return true;
}

bool HeadlessPlatform::PressPointer(glm::vec2 point) {
  pointer_ = point;
  pointerDown_ = true;
  releasePending_ = true;
  return true;
}

double HeadlessPlatform::FrameDelta(const Clock& clock) {
  const double delta = stallSeconds_ > 0.0 ? stallSeconds_ : clock.TargetFrameSeconds();
  stallSeconds_ = 0.0;
  return delta;
}

}  // namespace tov
