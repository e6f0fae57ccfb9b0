// Loop points of a piece of background music, in seconds of play position: once the
// position is at or beyond endTime, it jumps back to loopTime.
#pragma once

namespace tov {

struct BgmDefine {
  float loopTime = 0.0f;
  float endTime = 0.0f;
};

}  // namespace tov
