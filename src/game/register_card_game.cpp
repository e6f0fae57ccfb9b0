#include "src/game/register_card_game.h"

#include "engine/scene/component_registry.h"

namespace tov {

void RegisterCardGameComponents() {}

}  // namespace tov
