/*
 * Starts the music, then fills the wall row by row with template copies parented to this object,
 * setting position and rotation before asking for a random portrait.
 */
#include "src/ui/title_generator.h"

#include <glm/vec3.hpp>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "src/sound/sound_manager.h"

namespace tov {

void TitleGenerator::Start() {
  SoundManager::Instance()->PlayBgm(cMusic);
  GameObject& wall = GetGameObject();
  Runtime& runtime = wall.GetRuntime();
  for (int i = cFirstRow; i <= cLastRow; ++i) {
    // In C++ -23 % 2 is -1, so a test for == 1 would miss the negative odd rows.
    const float shift = i % 2 != 0 ? cOddRowShift : 0.0f;  // -23 is odd too
    for (int k = cFirstColumn; k <= cLastColumn; ++k) {
      // Row 1, column -7 lands at x = 1.7 - 23.8 + 0.5 = -21.6, y = 2.6, z = 0.01.
      const glm::vec3 position(shift + static_cast<float>(k) * cColumnPitch + cColumnOffset,
                               static_cast<float>(i) * cRowPitch, static_cast<float>(i) * cDepthPerRow);
      GameObject& portrait = runtime.Instantiate(cPortraitTemplate, &wall);
      portrait.transform.localPosition = position;
      portrait.transform.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
      portrait.SendMessage("ShowAtRandom");
    }
  }
}

}  // namespace tov
