/*
 * Draws labelled rows (sliders, text fields, toggles, an enum grid) into a recording GUI with
 * scripted answers and compares captions, widths and resulting values; number formatting and
 * parsing are tested on their own first. Several rows come in two forms, one writing through a
 * reference and one returning the new value. Captions show the value from before the answer is
 * read. labelWidth is static state shared by the rows, so the fixture puts it back after each
 * test.
 */
#include "src/debug_gui/gui_layout_extra.h"

#include "engine/render/texture.h"
#include "src/debug_gui/number_format.h"
#include "tests/src/debug_gui/gui_fixture.h"

namespace tov {

// Stands outside the testing namespaces because EnumNames has to be specialised in its own
// namespace, tov.
enum class Fruit { Apple, Banana, Cherry, Date, Elder };
template <>
struct EnumNames<Fruit> {
  // Indexed by the enumerator's value, so the order must follow the enum: entry 4 is Elder.
  static constexpr std::array<std::string_view, 5> cNames{"Apple", "Banana", "Cherry", "Date", "Elder"};
};

namespace testing {
namespace {

class GUILayoutExtraTest : public GuiTest {
 protected:
  ~GUILayoutExtraTest() override { GUILayoutExtra::labelWidth = 150.0f; }
};

// 0.125 and 2.5 are exact in binary, so they are true ties; rounding to even would give 0.12 and
// 2. -0.001 rounds to zero and loses its sign. 1e99 is well formed but beyond a float's range.
TEST(NumberFormatTest, PatternsRoundHalvesAwayFromZeroAndParseStrictly) {
  EXPECT_EQ(FormatNumber(3.0f, "0.000"), "3.000");
  EXPECT_EQ(FormatNumber(0.125f, "0.00"), "0.13");
  EXPECT_EQ(FormatNumber(-1.005f, "0.00"), "-1.00") << "-1.005f lies just above -1.005";
  EXPECT_EQ(FormatNumber(2.5f, "0"), "3");
  EXPECT_EQ(FormatNumber(-0.001f, "0.00"), "0.00");
  EXPECT_THROW(FormatNumber(1.0f, "#.#"), std::invalid_argument);
  EXPECT_EQ(ParseFloat(" +1.5 "), 1.5f);
  EXPECT_EQ(ParseFloat("1e3"), 1000.0f);
  for (const char* bad : {"", "abc", "1.5x", "1e99"}) EXPECT_EQ(ParseFloat(bad), std::nullopt) << bad;
  EXPECT_EQ(ParseInt("-42"), -42);
  EXPECT_EQ(ParseInt("3.5"), std::nullopt);
}

TEST_F(GUILayoutExtraTest, AnIntegerSliderCaptionsWithThreeDecimalsOnlyByReference) {
  int byReference = 3;
  GUILayoutExtra::sliderWithValue(byReference, "n", 0, 10);
  GUILayoutExtra::slider(3, "n", 0, 10);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"n: 3.000", "n: 3"}));
  for (const auto& label : gui->CallsOf(Kind::Label)) EXPECT_EQ(label.width, 150.0f);
  const auto sliders = gui->CallsOf(Kind::Slider);
  EXPECT_EQ(sliders[0].min, 0.0f);
  EXPECT_EQ(sliders[0].max, 10.0f);
}

TEST_F(GUILayoutExtraTest, IntegerSlidersTruncateTowardZero) {
  struct Case {
    float position;
    int expected;
  };
  // Rounding would turn 2.9 into 3, and flooring would turn -2.9 into -3; the expected values rule
  // out both.
  for (const Case c : {Case{2.9f, 2}, Case{-2.9f, -2}, Case{9.99f, 9}, Case{10.0f, 10}}) {
    gui->SetAnswer(Kind::Slider, 0, c.position);
    int value = 0;
    GUILayoutExtra::sliderWithValue(value, "n", -10, 10);
    EXPECT_EQ(value, c.expected) << c.position;
    // Restarts the widget count but keeps the answer, so the next helper's slider is number 0
    // again and gets the same position.
    gui->ClearCalls();
    EXPECT_EQ(GUILayoutExtra::slider(0, "n", -10, 10), c.expected) << c.position;
    gui->ClearCalls();
  }
}

TEST_F(GUILayoutExtraTest, FieldsReadBackTheirTextAndGiveZeroForWhatIsNoNumber) {
  int integer = 7;
  float real = 1.23456f;
  GUILayoutExtra::inputWithValue(integer, "i");
  GUILayoutExtra::inputWithValue(real, "f");
  EXPECT_EQ(integer, 7);
  EXPECT_FLOAT_EQ(real, 1.23f) << "rounded to the field's two decimals";
  EXPECT_EQ(Labels(), (std::vector<std::string>{"i: 7", "f: 1.23"}));
  EXPECT_EQ(gui->CallsOf(Kind::TextField)[0].width, 150.0f);

  gui->ClearCalls();
  // Four calls follow with one text field each, numbered 0 to 3 since ClearCalls.
  for (int field = 0; field < 4; ++field) gui->SetAnswer(Kind::TextField, field, std::string());
  GUILayoutExtra::inputWithValue(integer, "i");
  GUILayoutExtra::inputWithValue(real, "f");
  EXPECT_EQ(integer, 0);
  EXPECT_EQ(real, 0.0f);
  EXPECT_EQ(GUILayoutExtra::inputValue(2.5f, "f"), 0.0f);
  EXPECT_EQ(GUILayoutExtra::inputValue(4, "i"), 0);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"i: 7", "f: 1.23", "f", "i"})) << "inputValue captions the name alone";
}

TEST_F(GUILayoutExtraTest, EditableValueRoundsClampsAndLetsTheSliderWin) {
  // The value changes though nothing was typed: 0.12345 is shown as 0.12 and read back from the
  // text.
  EXPECT_FLOAT_EQ(GUILayoutExtra::sliderAndEditableValue(0.12345f, "v", 0.0f, 5.0f), 0.12f);
  // A copy, since ClearCalls empties the record. It holds the draw that names no pattern; the
  // second draw names "0.00" and must come out the same.
  const auto withPattern = gui->Calls();
  gui->ClearCalls();
  GUILayoutExtra::sliderAndEditableValue(0.12345f, "v", 0.0f, 5.0f, "0.00");
  ASSERT_EQ(gui->Calls().size(), withPattern.size());
  for (std::size_t i = 0; i < withPattern.size(); ++i) {
    EXPECT_EQ(gui->Calls()[i].text, withPattern[i].text);
    EXPECT_EQ(gui->Calls()[i].width, withPattern[i].width);
  }
  EXPECT_EQ(gui->CallsOf(Kind::Label)[0].text, "v: ");
  // Label and field share one label width: 100 + 50 = 150.
  EXPECT_EQ(gui->CallsOf(Kind::Label)[0].width, 100.0f);
  EXPECT_EQ(gui->CallsOf(Kind::TextField)[0].text, "0.12");
  EXPECT_EQ(gui->CallsOf(Kind::TextField)[0].width, 50.0f);

  struct Case {
    std::optional<std::string> typed;
    std::optional<float> slid;
    float value;
    float expected;
    const char* what;
  };
  for (const Case& c :
       {Case{"9", {}, 1.0f, 5.0f, "typed above max"}, Case{"two", {}, 7.0f, 5.0f, "no number: the value, clamped"},
        Case{"3", 4.0f, 1.0f, 4.0f, "the slider moved"}}) {
    gui->ClearCalls();
    // Answers outlast ClearCalls, so a case that leaves one out would otherwise inherit it from
    // the case before.
    gui->ClearAnswers();
    if (c.typed) gui->SetAnswer(Kind::TextField, 0, *c.typed);
    if (c.slid) gui->SetAnswer(Kind::Slider, 0, *c.slid);
    EXPECT_EQ(GUILayoutExtra::sliderAndEditableValue(c.value, "v", 0.0f, 5.0f), c.expected) << c.what;
  }
}

TEST_F(GUILayoutExtraTest, ReadOnlyHelpersDrawTheirSistersWidgetsAndChangeNothing) {
  gui->SetAnswer(Kind::Slider, 0, 0.9f);
  gui->SetAnswer(Kind::Toggle, 0, true);
  GUILayoutExtra::sliderWithValueReadOnly(0.25f, "s", 0.0f, 1.0f);
  GUILayoutExtra::toggleWithValueReadOnly(false, "t");
  GUILayoutExtra::valueWithLabelReadOnly(0.5f, "v");
  EXPECT_EQ(Labels(), (std::vector<std::string>{"s: 0.25", "t: ", "v: 0.50"}));
  EXPECT_EQ(gui->CallsOf(Kind::Toggle)[0].text, "") << "the row's label is the toggle's caption";

  gui->ClearCalls();
  // The toggle answer set at the top still stands, so the writable sister turns this flag true.
  bool flag = false;
  GUILayoutExtra::toggleWithValue(flag, "t");
  EXPECT_TRUE(flag);
}

TEST_F(GUILayoutExtraTest, LabelWidthAppliesToEveryLaterRow) {
  GUILayoutExtra::labelWidth = 90.0f;
  float value = 0.0f;
  GUILayoutExtra::sliderWithValue(value, "a", 0.0f, 1.0f);
  GUILayoutExtra::sliderAndEditableValue(value, "b", 0.0f, 1.0f);
  const auto labels = gui->CallsOf(Kind::Label);
  EXPECT_EQ(labels[0].width, 90.0f);
  // 90 less the field's fixed 50.
  EXPECT_EQ(labels[1].width, 40.0f);
}

TEST_F(GUILayoutExtraTest, SelectionEnumDrawsTwoColumnsAndReturnsThePick) {
  gui->SetAnswer(Kind::SelectionGrid, 0, 4);
  EXPECT_EQ(GUILayoutExtra::SelectionEnum(Fruit::Cherry, "fruit", "Fruit"), Fruit::Elder);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"fruit (Fruit)"}));
  const auto grid = gui->CallsOf(Kind::SelectionGrid).at(0);
  // The grid works in enumerator values: Cherry goes in as 2, and the answer 4 comes back as
  // Elder.
  EXPECT_EQ(grid.value, 2.0f);
  EXPECT_EQ(grid.columns, 2) << "five cells: rows of 2, 2 and 1";
  EXPECT_EQ(grid.names, (std::vector<std::string>{"Apple", "Banana", "Cherry", "Date", "Elder"}));
  EXPECT_EQ(gui->Calls().back().kind, Kind::Space);
  EXPECT_EQ(gui->Calls().back().value, 10.0f);
}

TEST_F(GUILayoutExtraTest, TheWhiteTextureIsMadeOnceAndShared) {
  const auto white = GUILayoutExtra::getWhiteTexture();
  EXPECT_EQ(white, GUILayoutExtra::getWhiteTexture());
  EXPECT_EQ(white->Width(), 10);
  EXPECT_EQ(white->Height(), 10);
}

}  // namespace
}  // namespace testing
}  // namespace tov
