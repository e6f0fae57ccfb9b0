/*
 * Checks that the list of live sources, walked from First through each source's NextLive, stays
 * valid whichever of list and source is destroyed first.
 */
#include "engine/audio/audio_source_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"

namespace tov {
namespace {

std::vector<const AudioSource*> Walk(const AudioSourceList& list) {
  std::vector<const AudioSource*> walked;
  for (const AudioSource* s = list.First(); s; s = s->NextLive()) walked.push_back(s);
  return walked;
}

TEST(AudioSourceListTest, SourcesJoinOnceAndLeaveFromAnyPlace) {
  AudioSourceList list;
  AudioSource a, b, c;
  list.Add(a);
  list.Add(b);
  list.Add(c);
  list.Add(a);  // already in: stays where it is
  // Add puts a source at the front, so the newest comes first.
  EXPECT_EQ(Walk(list), (std::vector<const AudioSource*>{&c, &b, &a}));
  list.Remove(b);
  EXPECT_EQ(Walk(list), (std::vector<const AudioSource*>{&c, &a}));
  EXPECT_FALSE(list.Contains(b));
  list.Remove(b);  // not in: nothing changes
  list.Remove(c);
  EXPECT_EQ(Walk(list), (std::vector<const AudioSource*>{&a}));
  {
    AudioSource shortLived;
    list.Add(shortLived);
  }
  // The source left the list when its scope closed; otherwise First would still point at a dead
  // object.
  EXPECT_EQ(Walk(list), (std::vector<const AudioSource*>{&a}));
}

TEST(AudioSourceListTest, AListThatEndsFirstLetsItsSourcesGo) {
  AudioSource kept;
  auto list = std::make_unique<AudioSourceList>();
  list->Add(kept);
  // The list goes while kept is still in it, so kept's link must be cleared.
  list.reset();
  EXPECT_EQ(kept.NextLive(), nullptr);
  AudioSourceList next;
  next.Add(kept);  // free to join another run's list
  EXPECT_EQ(next.First(), &kept);
}

}  // namespace
}  // namespace tov
