// The title's background: starts the title music and builds a staggered wall of 686 random,
// blinking girl portraits under this object, 49 rows of 14 (rows 2.6 units apart, columns
// 3.4 apart, every odd row shifted half a column, each row 0.01 further back).
#pragma once

#include "engine/scene/component.h"

namespace tov {

class TitleGenerator : public Component {
 public:
  static constexpr const char* cMusic = "tovenrabgm";
  static constexpr const char* cPortraitTemplate = "Girl";
  static constexpr int cFirstRow = -24;
  static constexpr int cLastRow = 24;
  static constexpr int cFirstColumn = -7;
  static constexpr int cLastColumn = 6;
  static constexpr float cColumnPitch = 3.4f;
  static constexpr float cRowPitch = 2.6f;
  static constexpr float cOddRowShift = 1.7f;
  static constexpr float cColumnOffset = 0.5f;
  static constexpr float cDepthPerRow = 0.01f;

  void Start() override;

  template <class V>
  void fields(V&) {}
};

}  // namespace tov
