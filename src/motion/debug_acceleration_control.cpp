/*
 * Flips the debug flag that belongs to a clicked child button, shares the flags with the
 * acceleration state and recolours the child's image. Awake requests the destruction of the
 * panel's object, and Start holds the wiring that binds each child's index to its click.
 */
#include "src/motion/debug_acceleration_control.h"

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "src/motion/acceleration_state.h"

namespace tov {

void DebugAccelerationControl::Awake() { Runtime::Current().Destroy(GetGameObject()); }

void DebugAccelerationControl::Start() {
  GameObject& panel = GetGameObject();
  for (std::size_t idx = 0; idx < panel.ChildCount(); ++idx) {
    GameObject& child = panel.Child(idx);
    Button* button = child.GetComponent<Button>();
    if (!button || !child.GetComponent<Image>()) {
      Log::Error(child.Path() + " DebugAccelerationControl: the child needs a Button and an Image; it is not wired");
      continue;
    }
    button->OnClickAsObservable().Subscribe([this, idx](const Unit&) { OnChildClicked(idx); }).AddTo(*this);
  }
}

void DebugAccelerationControl::OnChildClicked(std::size_t index) {
  bool& flag = flags->at(index);
  flag = !flag;
  // Later flips are visible through the same shared array. Without an instance the flag and the
  // colour still change.
  if (AccelerationState* state = AccelerationState::Instance()) state->SetDebugSignal(flags);
  if (Image* image = GetGameObject().Child(index).GetComponent<Image>()) image->color = flag ? cOnColor : cOffColor;
}

}  // namespace tov
