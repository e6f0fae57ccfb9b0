// Writing music down: note names, melody lines laid end to end, and the bar-line check that
// catches a miscounted bar at build time.
#include "tools/synth/score.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tov::synth {
namespace {

// Each octave adds 12 to the key and each accidental moves it by one: F#5 is 60 + 12 + 6 = 78, and
// Bb3 is 48 + 10 = 58.
TEST(SynthScore, NoteNamesCountSemitonesFromMiddleC) {
  struct Case {
    const char* name;
    int key;
  };
  for (const Case& c :
       {Case{"C4", 60}, Case{"A4", 69}, Case{"F#5", 78}, Case{"Bb3", 58}, Case{"C0", 12}, Case{"B8", 119}}) {
    EXPECT_EQ(KeyOf(c.name), c.key) << c.name;
  }
  EXPECT_DOUBLE_EQ(Frequency(69), 440.0);
  EXPECT_NEAR(Frequency(60), 261.6256, 1e-4);
}

TEST(SynthScore, MelodyNotesFollowOneAnotherAndRestsKeepTime) {
  // The second argument is the step at which the line starts. E5 takes steps 4 to 6, the rest runs
  // to 8 without adding a note, G5 ends at 9.5 and C6 at 20. That makes a bar of 16 steps, so the
  // bar line is accepted.
  const std::vector<ScoreNote> notes = ParseMelody("E5:2 r:2 G5:1.5 C6:10.5 | A5:16", 4.0);
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_EQ(notes[0].step, 4.0);
  EXPECT_EQ(notes[0].key, 76);
  EXPECT_EQ(notes[1].step, 8.0);
  EXPECT_EQ(notes[1].steps, 1.5);
  EXPECT_EQ(notes[2].step, 9.5);
  EXPECT_EQ(notes[3].step, 20.0);
  EXPECT_EQ(notes[3].key, 81);
}

TEST(SynthScore, MistakesInAMelodyAreRefused) {
  // The last two lines have valid notes but bars of 4 and 15 steps, so only the bar-line check can
  // refuse them.
  for (const char* line : {"H4:2", "C:2", "C4", "C4:", "C4:0", "C4:2x", "C#10:4", "C4:4 | D4:4", "Db4:15 |"}) {
    EXPECT_THROW(ParseMelody(line), std::invalid_argument) << line;
  }
}

TEST(SynthScore, TempoStepsAreWholeSamples) {
  // The tempo is a whole number of samples per step, so two bars of 16 steps are exactly 2 * 16 *
  // 5250 = 168000 samples.
  const Tempo tempo{5250};
  EXPECT_EQ(tempo.StepToSample(3.0), 15750);
  EXPECT_EQ(tempo.BarsToSamples(2), 168000);
  EXPECT_DOUBLE_EQ(tempo.StepsToSeconds(16.0), 84000.0 / 44100.0);
}

}  // namespace
}  // namespace tov::synth
