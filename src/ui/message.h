// The message line of the main-game screen: a table text, a free text, or nothing.
#pragma once

#include <string>

#include "engine/ui/text.h"
#include "src/core/singleton_behaviour.h"

namespace tov {

class TranslationManager;

class Message : public SingletonBehaviour<Message> {
 public:
  // The label the line writes to.
  Ref<Text> textField;

  // Registers the line and makes sure its object carries a TranslationManager.
  void Awake() override;
  // Shows table row `idx` (std::out_of_range outside the table; the line is unchanged).
  void Show(int idx);
  void Show(const std::string& message);
  void Reset();

  template <class V>
  void fields(V& v) {
    v.Required("textField", textField);
  }

 private:
  Text& Label() const;
};

}  // namespace tov
