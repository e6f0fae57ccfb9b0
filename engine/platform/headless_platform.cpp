/*
 * Feeds a run input without a window or a player: clicks and taps queued by the caller, plus the
 * commands of a script, are merged into the frame's InputState by PollInput. SetScript must come
 * before the frames it describes, and PollInput expects rising frame numbers, since its cursor
 * into the sorted commands only moves forward. Drawing is optional: until EnableGraphics succeeds
 * there is no GL context and the screen framebuffer is 0.
 */
#include "engine/platform/headless_platform.h"

#include <algorithm>
#include <cstdlib>

#include "engine/log/log.h"
#include "engine/platform/headless_gl.h"
#include "engine/time/clock.h"

namespace tov {

// The first variable that is set and not empty decides, even when its code is unknown: LC_ALL=C
// with LANG=ja_JP gives Unknown, not Japanese.
SystemLanguage LocaleSystemLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return SystemLanguageFromCode(value);
  }
  return SystemLanguage::Unknown;
}

HeadlessPlatform::HeadlessPlatform() : language_(LocaleSystemLanguage()) {}

HeadlessPlatform::~HeadlessPlatform() = default;

bool HeadlessPlatform::EnableGraphics() {
  if (gl_) return true;
  std::string error;
  // The context takes the size held at this moment; later changes reach it through SetScreenSize.
  // After a failure gl_ stays null, so another call tries again.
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

void HeadlessPlatform::SetScript(const Script& script) {
  inputs_.clear();
  for (const ScriptCommand& c : script.commands) {
    if (c.kind == ScriptCommand::Kind::Accel || c.kind == ScriptCommand::Kind::Click ||
        c.kind == ScriptCommand::Kind::Tap)
      inputs_.push_back(c);
  }
  // PollInput stops at the first command of a later frame, so the order must be by frame;
  // stability keeps commands of one frame in script order.
  std::stable_sort(inputs_.begin(), inputs_.end(),
                   [](const ScriptCommand& a, const ScriptCommand& b) { return a.frame < b.frame; });
  nextInput_ = 0;
}

bool HeadlessPlatform::PollInput(std::int64_t frame, InputState& input) {
  // A negative limit means no limit; a limit of 3 runs frames 0, 1 and 2. Nothing queued is
  // consumed on the refused frame.
  if (frameLimit_ >= 0 && frame >= frameLimit_) return false;
  for (std::string& click : queuedClicks_) input.clickTargets.push_back(std::move(click));
  queuedClicks_.clear();
  input.pointerPressedThisFrame = false;
  input.pointerReleasedThisFrame = false;
  // A tap spans two polls: pressed in one, released in the next. The release goes before new
  // presses, so taps on frames 4 and 5 leave frame 5 with both flags set and the pointer down.
  if (releasePending_) {
    input.pointerDown = false;
    input.pointerReleasedThisFrame = true;
    releasePending_ = false;
  }
  for (glm::vec2 point : queuedTaps_) PressPointer(point, input);
  queuedTaps_.clear();
  while (nextInput_ < inputs_.size() && inputs_[nextInput_].frame <= frame) {
    const ScriptCommand& c = inputs_[nextInput_++];
    if (c.kind == ScriptCommand::Kind::Accel) {
      // Kept in a member because it holds until the next such command; one from an already passed
      // frame still counts, unlike a late click.
      acceleration_ = c.acceleration;
    } else if (c.frame != frame) {
      continue;  // a click or tap before the run's first frame
    } else if (c.kind == ScriptCommand::Kind::Tap) {
      PressPointer(c.point, input);
    } else {
      input.clickTargets.push_back(c.argument);
    }
  }
  input.acceleration = acceleration_;
  return true;
}

void HeadlessPlatform::PressPointer(glm::vec2 point, InputState& input) {
  input.pointerPosition = point;
  input.pointerDown = true;
  input.pointerPressedThisFrame = true;
  releasePending_ = true;
}

// The clock's target step rather than measured time, so game time does not depend on how fast
// frames run.
double HeadlessPlatform::FrameDelta(const Clock& clock) { return clock.TargetFrameSeconds(); }

}  // namespace tov
