// The translation table, the labels that show its rows, the message line and re-applying
// every label's text.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "src/ui/message.h"
#include "src/ui/reset_language.h"
#include "src/ui/translation_manager.h"
#include "tests/support/game_fixture.h"

namespace tov {
namespace {

// Tests boot this scene or a smaller one, choose a language, and compare a label's text before and
// after its first frame or after a direct call. A label takes its row in the first frame, while
// GetText, Show and ResetTextTranslation act at once, in the session's language at that moment.
// The objects cover a label with a row, one without, a manager with no label, an inactive label
// and the message line. NoLabel stands before Check so that a walk that stopped at it would leave
// Check untranslated.
constexpr const char* cLabels = R"({"objects": [
  {"name": "Start", "components": [{"type": "Text", "fields": {"text": "scene text"}},
                                   {"type": "TranslationManager", "fields": {"messageIndex": 9}}]},
  {"name": "Plain", "components": [{"type": "Text", "fields": {"text": "plain"}}, {"type": "TranslationManager"}]},
  {"name": "NoLabel", "components": [{"type": "TranslationManager", "fields": {"messageIndex": 4}}]},
  {"name": "Check", "components": [{"type": "Text", "fields": {"text": "check"}},
                                   {"type": "TranslationManager", "fields": {"messageIndex": 4}}]},
  {"name": "Hidden", "active": false,
   "components": [{"type": "Text", "fields": {"text": "hidden"}},
                  {"type": "TranslationManager", "fields": {"messageIndex": 10}}]},
  {"name": "Line", "components": [{"type": "Text", "fields": {"text": "line"}},
                                  {"type": "Message", "fields": {"textField": "Line"}}]}
]})";

class TranslationTest : public testing::GameRunTest {
 protected:
  TranslationTest() { WriteAsset("scenes/Labels.json", cLabels); }

  // Returns a reference, so tests can also overwrite a label. When Find gives null, the walk
  // compares full paths, and with duplicates the last one wins. The object has to exist and carry
  // a Text, since neither result is checked.
  std::string& TextOf(const char* path) {
    GameObject* object = runtime->Find(path);
    if (!object) {
      runtime->VisitAll([&](GameObject& o) {
        if (o.Path() == path) object = &o;
      });
    }
    return object->GetComponent<Text>()->text;
  }
  // Works just in scenes with a "Start" object that has a manager. GetText takes the row as an
  // argument, so this one manager serves for the whole table.
  TranslationManager& Table() { return *runtime->Find("Start")->GetComponent<TranslationManager>(); }
};

struct ColumnCase {
  const char* name;
  SystemLanguage system;
  std::optional<Language> forced;
  const char* start;
};

class TranslationColumnTest : public TranslationTest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(TranslationColumnTest, JapaneseReadsColumn1AndEveryOtherLanguageColumn0) {
  const ColumnCase& c = GetParam();
  Boot(c.system, "Labels");
  // Done before the first frame, because that is when the label takes its text. Forcing it later
  // would leave the label in the system's language.
  if (c.forced) testing::ForceLanguage(*Session::Instance(), *c.forced);
  EXPECT_EQ(Table().GetText(9), c.start);
  RunFrames(1);
  EXPECT_EQ(TextOf("Start"), c.start);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, TranslationColumnTest,
    ::testing::Values(ColumnCase{"Ja", SystemLanguage::Japanese, {}, "ゲームスタート"},
                      ColumnCase{"En", SystemLanguage::English, {}, "Game Start"},
                      ColumnCase{"Others", SystemLanguage::Korean, {}, "Game Start"},
                      ColumnCase{"NotSet", SystemLanguage::Japanese, Language::NotSet, "Game Start"}),
    [](const ::testing::TestParamInfo<ColumnCase>& tested) { return std::string(tested.param.name); });

TEST_F(TranslationTest, RowsWithLineBreaksAndFullWidthPunctuationAreExact) {
  Boot(SystemLanguage::English, "Labels");
  struct Row {
    int index;
    const char* en;
    const char* ja;
  };
  // The escapes are the full-width exclamation mark and the single-character ellipsis. An ASCII
  // "!" or three dots would not match, and the line breaks have to survive too.
  const Row rows[] = {
      {0, "- Menu -", "- メニュー -"},       {3, "- Game Over -\nOpen the Menu", "- ゲーム終了 -\nメニューを開こう"},
      {5, "Correct!!", "あってた\uFF01"},    {6, "Wow, Failure.", "残念\u2026"},
      {8, "- Shake! -", "- ふってふって -"}, {12, "Privacy Policy", "プライバシーポリシー"},
  };
  Session& session = *Session::Instance();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.index);
    // The language is switched between two reads of the same manager, so a text kept from the
    // first read would fail the second.
    testing::ForceLanguage(session, Language::En);
    EXPECT_EQ(Table().GetText(row.index), row.en);
    testing::ForceLanguage(session, Language::Ja);
    EXPECT_EQ(Table().GetText(row.index), row.ja);
  }
}

TEST_F(TranslationTest, LabelsGetTheirRowBeforeTheFirstFrameAndARowlessLabelKeepsItsText) {
  Boot(SystemLanguage::English, "Labels");
  // Boot alone runs no frame, so the scene's own text is still there.
  EXPECT_EQ(TextOf("Start"), "scene text");
  EXPECT_EQ(TextOf("Plain"), "plain");
  RunFrames(1);
  EXPECT_EQ(TextOf("Start"), "Game Start");
  EXPECT_EQ(TextOf("Check"), "Check the Answer");
  EXPECT_EQ(TextOf("Plain"), "plain");
  // Its row 10 is within the table, so the text stays because the object is inactive.
  EXPECT_EQ(TextOf("Hidden"), "hidden");
}

// Rows run from 0 to 12, so 13 is the first one past the end. On a label the error ends in the log
// and the frame goes on, while direct calls to GetText and Show throw to the caller.
TEST_F(TranslationTest, RowsOutsideTheTableAreRefusedAndTheLabelKeepsItsText) {
  WriteAsset("scenes/Bad.json", R"({"objects": [
    {"name": "Bad", "components": [{"type": "Text", "fields": {"text": "bad"}},
                                   {"type": "TranslationManager", "fields": {"messageIndex": 13}}]},
    {"name": "Line", "components": [{"type": "Text", "fields": {"text": "line"}},
                                    {"type": "Message", "fields": {"textField": "Line"}}]}]})");
  Boot(SystemLanguage::Japanese, "Bad");
  RunFrames(1);
  EXPECT_EQ(TextOf("Bad"), "bad");
  EXPECT_TRUE(testing::Logged("TranslationManager"));

  TranslationManager& table = *runtime->Find("Bad")->GetComponent<TranslationManager>();
  EXPECT_THROW(table.GetText(13), std::out_of_range);
  EXPECT_THROW(table.GetText(-1), std::out_of_range);
  EXPECT_EQ(table.GetText(12), "プライバシーポリシー");

  EXPECT_THROW(Message::Instance()->Show(13), std::out_of_range);
  EXPECT_THROW(Message::Instance()->Show(-1), std::out_of_range);
  // Show refuses the row before it touches the label, so a failed call leaves the line as it was.
  EXPECT_EQ(TextOf("Line"), "line");
}

TEST_F(TranslationTest, TheMessageLineShowsRowsFreeTextAndNothing) {
  Boot(SystemLanguage::Japanese, "Labels");
  GameObject& line = *runtime->Find("Line");
  // The line brought its own table: exactly one.
  EXPECT_EQ(line.GetComponents<TranslationManager>().size(), 1u);
  Message& message = *Message::Instance();
  EXPECT_EQ(&message.GetGameObject(), &line);

  // A string rather than a number, so Show takes it as the text itself. It reads the same in both
  // languages, while row 7 follows the switch.
  const std::string free = "Round 2: ふって\uFF01";
  message.Show(7);
  EXPECT_EQ(TextOf("Line"), "- ひっくり返してね -");
  message.Show(free);
  EXPECT_EQ(TextOf("Line"), free);
  testing::ForceLanguage(*Session::Instance(), Language::En);
  message.Show(7);
  EXPECT_EQ(TextOf("Line"), "- Turn Over -");
  message.Show(free);
  EXPECT_EQ(TextOf("Line"), free);

  message.Reset();
  EXPECT_EQ(TextOf("Line"), "");
  // An empty line could be refilled by its own manager in a frame, so one is run to show that it
  // isn't.
  RunFrames(1);
  EXPECT_EQ(TextOf("Line"), "") << "the line's own table has no row to apply";
}

// Message is listed before the manager, so a lookup made while components were still being added
// would miss it and a second table would appear.
TEST_F(TranslationTest, AMessageOnAnObjectWithATableUsesThatOne) {
  WriteAsset("scenes/Own.json", R"({"objects": [
    {"name": "Line", "components": [{"type": "Text"}, {"type": "Message", "fields": {"textField": "Line"}},
                                    {"type": "TranslationManager"}]}]})");
  Boot(SystemLanguage::English, "Own");
  EXPECT_EQ(runtime->Find("Line")->GetComponents<TranslationManager>().size(), 1u);
}

TEST_F(TranslationTest, ResetTextTranslationReappliesRowsAndPassesOverTheRest) {
  Boot(SystemLanguage::Japanese, "Labels");
  RunFrames(1);
  // Written after the first frame, when the labels already hold their rows. Without it, a reset
  // that did nothing would pass.
  for (const char* path : {"Start", "Plain", "Check", "Hidden"}) TextOf(path) = "stale";

  ResetLanguage::Instance()->ResetTextTranslation();
  // No frame runs after the call, so the texts have to be written during it.
  EXPECT_EQ(TextOf("Start"), "ゲームスタート");
  EXPECT_EQ(TextOf("Check"), "答えを見る") << "comes after a manager without a label";
  EXPECT_EQ(TextOf("Plain"), "stale");
  EXPECT_EQ(TextOf("Hidden"), "stale") << "inactive objects are not walked";
  // The message line also has a manager, but one without a row, so a shown message survives the
  // reset.
  EXPECT_EQ(TextOf("Line"), "line");
}

// Covers a text without a manager and a manager without a row, so the walk finds nothing to apply
// and has to end quietly.
TEST_F(TranslationTest, ResetTextTranslationWithoutTranslatedLabelsChangesNothing) {
  WriteAsset("scenes/Bare.json", R"({"objects": [
    {"name": "Note", "components": [{"type": "Text", "fields": {"text": "note"}}]},
    {"name": "Plain", "components": [{"type": "Text", "fields": {"text": "plain"}}, {"type": "TranslationManager"}]}]})");
  Boot(SystemLanguage::Japanese, "Bare");
  RunFrames(1);
  EXPECT_NO_THROW(ResetLanguage::Instance()->ResetTextTranslation());
  EXPECT_EQ(TextOf("Note"), "note");
  EXPECT_EQ(TextOf("Plain"), "plain");
}

}  // namespace
}  // namespace tov
