// Chosen by the build when it has no desktop platform (TOVENRA_DESKTOP=OFF).
#include "engine/hosts/desktop_platform.h"

namespace tov {

std::unique_ptr<Platform> CreateDesktopPlatform(const DesktopOptions&, std::string& error) {
  error = "this build has no desktop window (configured with TOVENRA_DESKTOP=OFF)";
  return nullptr;
}

}  // namespace tov
