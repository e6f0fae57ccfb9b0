// A tuning panel in the top-left corner for one DrawingEffectSimple: sliders for its tone,
// line and paint settings and buttons that switch the lines and the paint on and off. It
// writes straight into the effect's fields on every GUI pass, so each change shows in the
// next rendered frame. A panel whose effect is none shows its help lines only.
#pragma once

#include "engine/scene/component.h"
#include "src/effects/drawing_effect_simple.h"

namespace tov {

class DrawingEffectSimpleDebug : public Component {
 public:
  Ref<DrawingEffectSimple> effect;
  bool enableLine = true;
  bool enablePaint = true;

  template <class V>
  void fields(V& v) {
    v("effect", effect);
    v("enableLine", enableLine);
    v("enablePaint", enablePaint);
    v.DumpOnly("preLineDist", preLineDist);
  }

  void OnGUI() override;
  // Lines off: the effect's sampleDist is kept and set to 0; on: it is given back.
  void ToggleLine();
  // Paint on: the effect's textureV is 1; off: 0.
  void TogglePaint();

 private:
  float preLineDist = 0.0f;
};

}  // namespace tov
