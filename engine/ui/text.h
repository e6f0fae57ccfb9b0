// A text label: the string a UI element shows. Dumps show its `text`.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace tov {

class Text : public Component {
 public:
  std::string text;

  template <class V>
  void fields(V& v) {
    v("text", text);
  }
};

}  // namespace tov
