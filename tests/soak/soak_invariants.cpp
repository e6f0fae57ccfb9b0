/*
 * Judges the world after a frame through a row of checks, each returning nothing when its rule
 * holds or a sentence saying what broke. Check stops at the first sentence. The hook,
 * persistent-object and render-target checks look at the present frame alone, while the sound
 * check keeps a peak and the round check compares with the frame before. Check therefore has to be
 * called once after each frame: a skipped frame would blur the comparisons and leave old lines in
 * the log.
 */
#include "tests/soak/soak_invariants.h"

#include <cstdint>

#include "engine/audio/audio_source.h"
#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/enum_names.h"
#include "engine/scene/game_object.h"
#include "src/motion/acceleration_state.h"
#include "src/session/session.h"
#include "src/sound/sound_extentions.h"
#include "src/sound/sound_manager.h"
#include "src/ui/reset_language.h"
#include "src/ui/scene_loader.h"

namespace tov::soak {
namespace {

using State = MainGameManager::State;

// Taken from the name table, so the range checks and StateName agree. This relies on the state
// values running from 0 without gaps, as the value is used as the index.
constexpr int cStateCount = static_cast<int>(EnumNames<State>::cNames.size());

}  // namespace

std::string StateName(MainGameManager::State state) {
  const auto value = static_cast<std::int32_t>(state);
  return value >= 0 && value < cStateCount ? std::string(EnumNames<State>::cNames[value]) : std::to_string(value);
}

std::optional<std::string> SoakInvariants::Check(Runtime& runtime, bool drawn) {
  if (auto broken = CheckHookFailures()) return broken;
  if (auto broken = CheckPersistentObject(runtime)) return broken;
  if (auto broken = CheckRenderTargets(runtime, drawn)) return broken;
  if (auto broken = CheckSoundChannels()) return broken;
  return CheckRound(runtime);
}

std::optional<std::string> SoakInvariants::CheckHookFailures() {
  std::optional<std::string> broken;
  for (const std::string& line : Log::Lines()) {
    // Hooks, event-stream handlers and routines: "... threw: what" or "... threw a ...".
    if (line.find(" threw") != std::string::npos) {
      broken = "an exception escaped: " + line;
      break;
    }
  }
  // Cleared even when a line was found, so the next frame starts empty; the message already holds
  // its own copy of the line.
  Log::Clear();
  return broken;
}

std::optional<std::string> SoakInvariants::CheckPersistentObject(Runtime& runtime) {
  int persistent = 0;
  GameObject* instance = nullptr;
  runtime.VisitAll([&](GameObject& object) {
    // Only root objects are counted; a child of a persistent object is passed over.
    if (object.Parent() || !object.IsPersistent()) return;
    ++persistent;
    instance = &object;
  });
  // This also guards the next line: with no persistent object, instance would still be null.
  if (persistent != 1) return std::to_string(persistent) + " persistent objects, not one";
  if (instance->Name() != "Instance") return "the persistent object is \"" + instance->Name() + "\", not \"Instance\"";

  struct Expected {
    const ComponentType& type;
    int count;
  };
  // There is one AudioSource more than cNumChannel: the one GetBgmAudioSource returns, which
  // CheckSoundChannels leaves out.
  const Expected expected[] = {
      {ComponentRegistry::Get<Session>(), 1},
      {ComponentRegistry::Get<SceneLoader>(), 1},
      {ComponentRegistry::Get<SoundManager>(), 1},
      {ComponentRegistry::Get<ResetLanguage>(), 1},
      {ComponentRegistry::Get<AccelerationState>(), 1},
      {ComponentRegistry::Get<AudioSource>(), SoundManager::cNumChannel + 1},
  };
  int counts[std::size(expected)] = {};
  for (std::size_t i = 0; i < instance->ComponentCount(); ++i) {
    // Types are told apart by address, so this needs the registry to hand out one ComponentType
    // object per type.
    const ComponentType& type = instance->ComponentAt(i).Type();
    std::size_t k = 0;
    while (k < std::size(expected) && &expected[k].type != &type) ++k;
    // A component of an unlisted type fails at once; a missing or doubled one shows only in the
    // totals after the loop.
    if (k == std::size(expected)) return "\"Instance\" carries a " + type.name + " it should not";
    ++counts[k];
  }
  for (std::size_t k = 0; k < std::size(expected); ++k) {
    if (counts[k] != expected[k].count) {
      return "\"Instance\" carries " + std::to_string(counts[k]) + " " + expected[k].type.name + ", not " +
             std::to_string(expected[k].count);
    }
  }
  if (instance->ChildCount() != 0) return "\"Instance\" has " + std::to_string(instance->ChildCount()) + " children";
  return std::nullopt;
}

std::optional<std::string> SoakInvariants::CheckRenderTargets(Runtime& runtime, bool drawn) {
  const Renderer* renderer = runtime.GetRenderer();
  // Judged only after a drawn frame, and never in a run without a renderer.
  if (!drawn || !renderer) return std::nullopt;
  const std::size_t held = renderer->LastFrameStats().temporariesInUse;
  if (held == 0) return std::nullopt;
  return std::to_string(held) + " temporary render targets still taken after the frame was drawn";
}

std::optional<std::string> SoakInvariants::CheckSoundChannels() {
  SoundManager* sound = SoundManager::Instance();
  if (!sound) return "no sound manager";
  const Component* bgm = &sound->GetBgmAudioSource();
  const ComponentType& sourceType = ComponentRegistry::Get<AudioSource>();
  const GameObject& object = sound->GetGameObject();
  int busy = 0;
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    const Component& c = object.ComponentAt(i);
    // The type is compared before the static_cast, which would be invalid for any other component.
    if (&c.Type() == &sourceType && &c != bgm && !SoundExtentions::IsFinished(static_cast<const AudioSource&>(c)))
      ++busy;
  }
  // Raised before the limit is tested, so the peak includes a count that breaks the rule.
  if (busy > peakBusyChannels_) peakBusyChannels_ = busy;
  if (busy <= SoundManager::cNumChannel) return std::nullopt;
  return std::to_string(busy) + " sound-effect channels busy, more than " + std::to_string(SoundManager::cNumChannel);
}

std::optional<std::string> SoakInvariants::CheckRound(Runtime& runtime) {
  if (runtime.GetSceneName() != "MainGame") {
    // Forgetting both makes the next main-game scene start as a new round, with its flags reset.
    round_ = nullptr;
    pile_ = nullptr;
    return std::nullopt;
  }
  MainGameManager* round = runtime.FindObjectOfType<MainGameManager>();
  CardPile* pile = runtime.FindObjectOfType<CardPile>();
  if (!round || !pile) return "the main-game scene has no active round or no active pile";
  const bool seenBefore = round == round_.Get();
  if (!seenBefore) {  // a scene loaded afresh
    round_ = round;
    pile_ = pile;
    // pileSize_ needs no reset, because it is read only once roundDealt_ is true.
    roundDealt_ = false;
    pileWasEmpty_ = false;
    gameEnded_ = false;
  } else if (pile != pile_.Get()) {
    return "the round's scene has a new pile";
  }

  const State state = round->state;
  const auto value = static_cast<std::int32_t>(state);
  if (value < 0 || value >= cStateCount)
    return "the round's state is " + std::to_string(value) + ", none of its values";
  if (state == State::NotSet) {
    if (roundDealt_) return "the round went back to NotSet";
    // NotSet is accepted only in the frame where the round is first seen; by the next frame it
    // must have dealt.
    if (seenBefore) return "the round is still NotSet a frame after its scene loaded";
    return std::nullopt;
  }

  const std::size_t size = pile->pile.size();
  // From 18 to 17 or from 17 to 17 passes; from 17 to 18 is reported.
  if (roundDealt_ && size > pileSize_) {
    return "the pile grew from " + std::to_string(pileSize_) + " to " + std::to_string(size) + " cards";
  }
  roundDealt_ = true;
  pileSize_ = size;

  if (gameEnded_ && state != State::GameEnd) return "the round left GameEnd for " + StateName(state);
  if (state == State::GameEnd) {
    gameEnded_ = true;
    if (size != 0) return "the round is in GameEnd with " + std::to_string(size) + " cards still in the pile";
  }
  // The round's observation of the pile sees it empty in the frame it empties, or the next.
  if (size == 0 && pileWasEmpty_ && state != State::GameEnd) {
    return "the pile has been empty since the last frame, but the round is in " + StateName(state);
  }
  // Gives the round one frame of grace: an empty pile in Success passes once and sets this flag,
  // and in the following frame only GameEnd passes.
  pileWasEmpty_ = size == 0;
  return std::nullopt;
}

}  // namespace tov::soak
