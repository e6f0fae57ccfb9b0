// The desktop platform: an SDL2 window with a GLES 3 context, mouse and keyboard, the
// accelerometer from a device sensor or a game controller's motion sensor when present and
// otherwise simulated from keys and mouse, real time paced to the target frame rate.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/platform.h"

namespace tov {

struct DesktopOptions {
  std::string title = "Tovenra";
  int width = 540;
  int height = 960;
};

// nullptr with `error` set when no window can be opened (no display, or a build without
// the desktop platform).
std::unique_ptr<Platform> CreateDesktopPlatform(const DesktopOptions& options, std::string& error);

}  // namespace tov
