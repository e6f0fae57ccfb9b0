/*
 * Compares each gap with the last one reported, so a gap repeated every frame gives one log line
 * while the image is still copied every time.
 */
#include "src/effects/missing_input.h"

#include "engine/log/log.h"
#include "engine/render/graphics.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"

namespace tov {

void MissingInput::PassThrough(const Component& effect, const std::string& what, const RenderTexture& source,
                               RenderTexture& destination) {
  // Just the latest text is remembered: A, B, A logs three times.
  if (reported_ != what) {
    reported_ = what;
    Log::Error(effect.GetGameObject().Path() + " " + effect.Type().name + ": " + what +
               "; the image passes through unchanged");
  }
  Graphics::Blit(source, destination);
}

}  // namespace tov
