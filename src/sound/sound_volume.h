// The user's sound settings: BGM and SE volume factors (0 to 1) and the mute flag.
#pragma once

namespace tov {

struct SoundVolume {
  float bgm = 1.0f;
  float se = 1.0f;
  bool mute = false;

  void Reset() {
    bgm = 1.0f;
    se = 1.0f;
    mute = false;
  }

  template <class V>
  void fields(V& v) {
    v("bgm", bgm);
    v("se", se);
    v("mute", mute);
  }
};

}  // namespace tov
