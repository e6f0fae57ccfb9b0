/*
 * Awake applies command-line values over the scene's fields, Start uses the resulting gender and
 * card for the portrait, and Update feeds the distortion to the camera effects every frame.
 */
#include "src/game/card_preview.h"

#include <stdexcept>

#include "engine/runtime/launch_options.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace tov {
namespace {

float ParseNumber(const std::string& option, const std::string& text) {
  std::size_t used = 0;
  float value = 0.0f;
  try {
    // stof stops at the first character it cannot use and reports how many it read: "50x" gives 2
    // of 3, which the length check below refuses.
    value = std::stof(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != text.size()) throw std::invalid_argument("--" + option + " needs a number, not \"" + text + "\"");
  return value;
}

}  // namespace

void CardPreview::Awake() {
  const LaunchOptions& options = GetGameObject().GetRuntime().GetLaunchOptions();
  // The cast drops a fraction: 3.7 selects card 3.
  if (auto text = options.Get("card")) card = static_cast<int>(ParseNumber("card", *text));
  if (auto text = options.Get("distortion")) distortion = ParseNumber("distortion", *text);
  if (auto text = options.Get("gender")) {
    if (*text == "girl") {
      gender = CardPile::Gender::Girl;
    } else if (*text == "boy") {
      gender = CardPile::Gender::Boy;
    } else {
      throw std::invalid_argument("--gender is girl or boy, not \"" + *text + "\"");
    }
  }
}

void CardPreview::Start() {
  GameObject& portrait = Runtime::Current().Instantiate(gender == CardPile::Gender::Girl ? "Girl" : "Boy");
  portrait.SendMessage("ShowCardPerson", card);
}

void CardPreview::Update() {
  // The same arithmetic the game's distortion uses.
  if (twist) {
    twist->SetVal(MindImageFilter::TwistAmount(distortion, twistExponent));
    twist->Move();
  }
  // Repeated each frame although distortion is fixed, because Shaker::SetVal reads the clock to
  // turn the blur. It takes the raw distortion, while the twist gets a converted amount.
  if (shaker) shaker->SetVal(distortion);
}

}  // namespace tov
