/*
 * Ties the card game's component classes to the string names the registry knows them by. Each
 * string is spelled like its class but is independent of it, so renaming a class leaves the
 * registered name unchanged until the string is edited too.
 */
#include "src/game/register_card_game.h"

#include "engine/scene/component_registration.h"
#include "engine/scene/game_object.h"
#include "src/game/boy_manager.h"
#include "src/game/card_pile.h"
#include "src/game/card_preview.h"
#include "src/game/girl_manager.h"
#include "src/game/main_game_manager.h"
#include "src/game/mind_image_filter.h"
#include "src/game/sprite_selector.h"

namespace tov {

void RegisterCardGameComponents() {
  ComponentRegistry::Register<CardPile>("CardPile");
  ComponentRegistry::Register<SpriteSelector>("SpriteSelector");
  ComponentRegistry::Register<GirlManager>("GirlManager");
  ComponentRegistry::Register<BoyManager>("BoyManager");
  ComponentRegistry::Register<CardPreview>("CardPreview");
  ComponentRegistry::Register<MindImageFilter>("MindImageFilter");
  ComponentRegistry::Register<MainGameManager>("MainGameManager");
}

}  // namespace tov
