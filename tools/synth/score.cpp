/*
 * Reads melodies written as text into notes with a start step, a length in steps and a key number,
 * and converts keys to hertz and steps to samples or seconds. ParseMelody keeps a running step
 * that notes and rests both advance, and leaves pitch names to KeyOf. Malformed text throws
 * std::invalid_argument quoting the offending part.
 */
#include "tools/synth/score.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "tools/synth/signal.h"

namespace tov::synth {
namespace {

// Semitones above C; -1 marks anything that is not a capital A to G.
int LetterOffset(char letter) {
  switch (letter) {
    case 'C':
      return 0;
    case 'D':
      return 2;
    case 'E':
      return 4;
    case 'F':
      return 5;
    case 'G':
      return 7;
    case 'A':
      return 9;
    case 'B':
      return 11;
    default:
      return -1;
  }
}

std::invalid_argument BadToken(std::string_view token, const char* why) {
  return std::invalid_argument("score: \"" + std::string(token) + "\": " + why);
}

}  // namespace

std::int64_t Tempo::StepToSample(double step) const {
  // Rounds once, from the absolute step, so rounding errors do not build up from note to note.
  return static_cast<std::int64_t>(std::llround(step * static_cast<double>(samplesPerStep)));
}

double Tempo::StepsToSeconds(double steps) const { return steps * static_cast<double>(samplesPerStep) / cSampleRate; }

int KeyOf(std::string_view name) {
  if (name.size() < 2 || LetterOffset(name[0]) < 0) {
    throw BadToken(name, "not a note name");
  }
  int key = LetterOffset(name[0]);
  std::size_t pos = 1;
  if (name[pos] == '#') {
    ++key;
    ++pos;
  } else if (name[pos] == 'b') {
    --key;
    ++pos;
  }
  // The length test comes first: for "A#" it stops the check before a character past the end is
  // read.
  if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '8') {
    throw BadToken(name, "octave must be one digit 0-8");
  }
  // C4 gives 0 + 12 × 5 = 60 and A4 gives 69. Accidentals may cross the octave: Cb4 is 59, the
  // same key as B3.
  return key + 12 * (name[pos] - '0' + 1);
}

// Key 69 is 440 Hz and 57, an octave lower, 220 Hz. Dividing by 12.0 keeps the fraction that
// integer division would drop.
double Frequency(int key) { return 440.0 * std::pow(2.0, (key - 69) / 12.0); }

std::vector<ScoreNote> ParseMelody(std::string_view text, double startStep) {
  std::vector<ScoreNote> notes;
  // Bar lines compare this sum exactly, so lengths should be exact in binary, such as 0.5 or 0.25;
  // ten lengths of 0.1 from step 0 add up to just under 1.
  double step = startStep;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == ' ') {
      ++pos;
      continue;
    }
    if (text[pos] == '|') {
      // A bar line is a check on the arithmetic of the line: it must fall between bars.
      if (std::fmod(step - startStep, Tempo::cStepsPerBar) != 0.0) {
        throw BadToken(text.substr(0, pos + 1), "bar line falls inside a bar");
      }
      ++pos;
      continue;
    }
    // The last token has no separator after it; find_first_of then returns npos, which min turns
    // into the end of the text.
    const std::size_t end = std::min(text.find_first_of(" |", pos), text.size());
    const std::string_view token = text.substr(pos, end - pos);
    pos = end;
    const std::size_t colon = token.find(':');
    if (colon == std::string_view::npos || colon + 1 == token.size()) {
      throw BadToken(token, "expected NAME:STEPS");
    }
    // strtod needs a terminating zero, which a view into the text does not have.
    const std::string lengthText(token.substr(colon + 1));
    char* used = nullptr;
    const double steps = std::strtod(lengthText.c_str(), &used);
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
    if (*used != '\0' || !(steps > 0.0)) {
      throw BadToken(token, "length must be a positive number of steps");
    }
    const std::string_view name = token.substr(0, colon);
    // A rest adds no note but still moves the step: "C4:2 r:2 E4:4" from step 0 places notes at 0
    // and 4.
    if (name != "r") {
      notes.push_back({step, steps, KeyOf(name)});
    }
    step += steps;
  }
  return notes;
}

}  // namespace tov::synth
