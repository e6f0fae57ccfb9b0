/*
 * Enters the engine's component types in ComponentRegistry by name, the audio ones through their
 * own function.
 */
#include "engine/ui/ui_components.h"

#include "engine/audio/audio_components.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registration.h"
#include "engine/ui/button.h"
#include "engine/ui/detail/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace tov {

void RegisterEngineComponents() {
  // The name is given separately from the type, so renaming a class does not change the name it is
  // registered under.
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<Image>("Image");
  ComponentRegistry::Register<RectTransform>("RectTransform");
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
  RegisterAudioComponents();
}

}  // namespace tov
