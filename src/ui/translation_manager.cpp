/*
 * Keeps the text table and copies rows of it into labels. Start and Refresh both go through
 * SwitchTranslation, which asks GetText for the row; GetText reads the session's language on each
 * call, so a language change shows after the next Refresh.
 */
#include "src/ui/translation_manager.h"

#include <stdexcept>

#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "src/session/session.h"

namespace tov {
namespace {

// Column 0 English, column 1 Japanese.
constexpr std::array<std::array<std::string_view, 2>, TranslationManager::cRowCount> cTranslations{{
    {"- Menu -", "- メニュー -"},
    {"ReStart", "最初から始める"},
    {"Back to the Title", "タイトルに戻る"},
    {"- Game Over -\nOpen the Menu", "- ゲーム終了 -\nメニューを開こう"},
    {"Check the Answer", "答えを見る"},
    {"Correct!!", "あってた！"},
    {"Wow, Failure.", "残念…"},
    {"- Turn Over -", "- ひっくり返してね -"},
    {"- Shake! -", "- ふってふって -"},
    {"Game Start", "ゲームスタート"},
    {"Rule", "ルールを読む"},
    {"Card PDF", "カードを印刷する"},
    {"Privacy Policy", "プライバシーポリシー"},
}};

}  // namespace

std::string TranslationManager::GetText(int idx) const {
  // Also refuses cNoRow, which is -1, so callers must filter it out before asking for a text.
  if (idx < 0 || idx >= cRowCount) {
    throw std::out_of_range("translation row " + std::to_string(idx) + " is outside 0.." +
                            std::to_string(cRowCount - 1));
  }
  // Without a session (a scene run on its own) the texts are the English ones.
  Session* session = Session::Instance();
  int column = session && session->Language() == Language::Ja ? 1 : 0;
  return std::string(cTranslations[static_cast<std::size_t>(idx)][static_cast<std::size_t>(column)]);
}

void TranslationManager::Refresh() { SwitchTranslation(); }

void TranslationManager::Start() {
  // A label without a row keeps the text it was loaded with.
  if (messageIndex != cNoRow) SwitchTranslation();
}

void TranslationManager::SwitchTranslation() {
  Text* label = GetGameObject().GetComponent<Text>();
  // A missing label is normal: the component may sit on an object just to serve as a table for
  // Message.
  if (messageIndex == cNoRow || !label) return;
  label->text = GetText(messageIndex);
}

}  // namespace tov
