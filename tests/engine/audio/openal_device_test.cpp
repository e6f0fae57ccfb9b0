// OpenAL, on OpenAL Soft's null output (no sound card needed) and on an output that does
// not exist. OpenAL Soft reads ALSOFT_DRIVERS once per process, so each case runs in a
// child process of its own. Builds without OpenAL pass trivially.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_source_list.h"
#include "engine/log/log.h"

namespace tov {
namespace {

// Matches part of a line anywhere in the captured log, so it sees nothing unless capture was
// switched on before the message was written.
bool Logged(const std::string& text) {
  for (const std::string& line : Log::Lines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// Runs `check` on the device opened with `drivers`, unless this build has no OpenAL, and
// exits 0 after printing the log for the parent to match.
template <class F>
void InChildWithDrivers(const char* drivers, F check) {
  ::setenv("ALSOFT_DRIVERS", drivers, 1);
  // Capture has to start before the device opens, because the lines written while opening are what
  // the checks look at.
  Log::SetCapture(true);
  auto device = OpenSystemAudioDevice();
  // A build without OpenAL skips the check and still exits 0, so the printed log line is all the
  // parent has left to match.
  if (!Logged("this build has no OpenAL")) check(*device);
  // EXPECT_EXIT matches its pattern against the child's stderr, which is why captured lines are
  // repeated there.
  for (const std::string& line : Log::Lines()) std::fprintf(stderr, "log: %s\n", line.c_str());
  std::exit(0);
}

// A regex fragment, not a whole pattern: the leading bar makes it the second alternative of a
// group that the caller opens and closes. The escaped parentheses match literal ones in the log
// line.
constexpr const char* cNoOpenAl = "|no device \\(this build has no OpenAL\\)";

// A failed gtest expectation inside the child would not reach the parent, so a failure is reported
// as exit code 1, which ExitedWithCode(0) rejects. The log goes out first to explain it.
void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "failed: %s\n", what);
  for (const std::string& line : Log::Lines()) std::fprintf(stderr, "log: %s\n", line.c_str());
  std::exit(1);
}

TEST(OpenAlDeviceTest, OpensTheNullOutputAndStreamsTheMix) {
  EXPECT_EXIT(InChildWithDrivers("null",
                                 [](AudioDevice& device) {
                                   Require(device.Name() == "openal", "OpenAL opened");
                                   Require(Logged("audio: OpenAL on"), "the device is named in the log");
                                   AudioSourceList sources;
                                   AudioSource source;
                                   sources.Add(source);
                                   // 48,000 mono samples at 48 kHz last one second, so the source
                                   // cannot run out within the 0.2 s checked below.
                                   source.SetClip(AudioClip::FromSamples("a", 1, 48000, std::vector<float>(48000)));
                                   source.Play();
                                   // The step is about 0.017 s, yet the position must pass 0.05 s:
                                   // it follows what was mixed into the queue, not the time passed
                                   // in.
                                   device.Update(sources, 1.0 / 60.0);
                                   // Mixed ahead to fill the queue, and no further.
                                   Require(source.IsPlaying() && source.Time() > 0.05f, "the queue was filled");
                                   Require(source.Time() < 0.2f, "the queue is bounded");
                                 }),
              ::testing::ExitedWithCode(0), std::string("log: audio: (OpenAL on \"") + cNoOpenAl + ")");
}

TEST(OpenAlDeviceTest, NoOutputFallsBackToSilenceWithOneLine) {
  EXPECT_EXIT(InChildWithDrivers("no-such-driver",
                                 [](AudioDevice& device) {
                                   Require(device.Name() == "silent", "the silent device stands in");
                                   // The two fragments surround the reason in brackets, which is
                                   // left open because it differs between builds.
                                   Require(Log::Lines().size() == 1 && Logged("audio: no device (") &&
                                               Logged("); the game plays silently"),
                                           "one line says why");
                                   AudioSourceList sources;
                                   AudioSource source;
                                   sources.Add(source);
                                   source.SetClip(AudioClip::FromSamples("a", 1, 1000, std::vector<float>(1000)));
                                   source.Play();
                                   device.Update(sources, 0.5);
                                   // Half of a one-second clip; 0.5 is exact in binary, so
                                   // comparing floats with == holds here.
                                   Require(source.Time() == 0.5f, "positions still follow the clock");
                                 }),
              ::testing::ExitedWithCode(0), "log: audio: no device \\(");
}

TEST(OpenAlDeviceTest, ThePlatformsDeviceOpensTheOutputInTheSecondFrameOnly) {
  // The lambda is called on the spot and ends the process itself. It does not go through
  // InChildWithDrivers, which opens the device at once, while this case must look at the log
  // before anything is opened.
  EXPECT_EXIT(
      [] {
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        Log::SetCapture(true);
        auto device = OpenAudioDeviceAfterFirstFrame();
        AudioSourceList sources;
        AudioSource source;
        sources.Add(source);
        source.SetClip(AudioClip::FromSamples("a", 1, 1000, std::vector<float>(1000)));
        source.Play();
        device->Update(sources, 0.25);
        Require(device->Name() == "silent" && Log::Lines().empty(), "nothing is opened in the first frame");
        Require(source.Time() == 0.25f, "the first frame advances positions as the silent device does");
        device->Update(sources, 1.0 / 60.0);
        Require(Logged("audio: "), "the output is opened in the second frame");
        // Either result passes, so the case also holds in a build without OpenAL, and the empty
        // pattern below accepts whatever stderr holds.
        Require(device->Name() == (Logged("audio: OpenAL on") ? "openal" : "silent"), "named as what it opened");
        std::exit(0);
      }(),
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tov
