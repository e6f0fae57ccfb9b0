// How the state dump shows one loaded clip: its name and its length in seconds.
#pragma once

#include <string>

namespace tov {

struct SoundClipInfo {
  std::string name;
  float length = 0.0f;

  template <class V>
  void fields(V& v) {
    v("name", name);
    v("length", length);
  }
};

}  // namespace tov
