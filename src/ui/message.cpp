/*
 * Writes the message line's label, either from a row of the TranslationManager on the same object
 * or from a given string.
 */
#include "src/ui/message.h"

#include <stdexcept>

#include "engine/scene/game_object.h"
#include "src/ui/translation_manager.h"

namespace tov {

void Message::Awake() {
  SingletonBehaviour<Message>::Awake();
  // A component added here keeps messageIndex at cNoRow, so it serves as a lookup table and leaves
  // labels alone.
  if (!GetGameObject().GetComponent<TranslationManager>()) GetGameObject().AddComponent<TranslationManager>();
}

Text& Message::Label() const {
  if (!textField) throw std::logic_error("Message on \"" + GetGameObject().Path() + "\": textField is not set");
  return *textField;
}

void Message::Show(int idx) {
  const TranslationManager* table = GetGameObject().GetComponent<TranslationManager>();
  if (!table) throw std::logic_error("Message on \"" + GetGameObject().Path() + "\": no TranslationManager beside it");
  // Looked up before the label is touched, so a bad row throws with the old text still showing.
  std::string text = table->GetText(idx);
  Label().text = std::move(text);
}

void Message::Show(const std::string& message) { Label().text = message; }

void Message::Reset() { Label().text.clear(); }

}  // namespace tov
