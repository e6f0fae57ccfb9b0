/*
 * Plays sound effects and music through audio sources that Awake creates, so Awake must run before
 * any play or stop call. A play request resolves a name to a clip index, puts the clip on a source
 * and returns the handle paired with that source. Callers change the handle or the shared volume
 * settings, and Update carries those values to the sources once per frame. Update also watches for
 * sources that have finished, which is what ends a handle's validity and frees its channel for the
 * next effect.
 */
#include "src/sound/sound_manager.h"

#include <cstdio>
#include <stdexcept>

#include "engine/audio/audio_resources.h"
#include "engine/audio/audio_source.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "src/sound/key_not_found_error.h"
#include "src/sound/sound_extentions.h"

namespace tov {

namespace {

#ifdef NDEBUG
constexpr bool cDevelopmentBuild = false;
#else
constexpr bool cDevelopmentBuild = true;
#endif

// General number format: 1 as "1", 0.5 as "0.5".
std::string GeneralNumber(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

}  // namespace

// The BGM handle exists from construction on, because GetBgmHandle and the state dump dereference
// it without waiting for Awake.
SoundManager::SoundManager() : bgmHandle(new Handle()) {}

SoundManager::~SoundManager() = default;

void SoundManager::Awake() {
  GameObject& self = GetGameObject();
  bgmSource_ = self.AddComponent<AudioSource>();
  bgmSource_->loop = true;
  seHandles_.reserve(cNumChannel);
  for (Ref<AudioSource>& source : seSources_) {
    source = self.AddComponent<AudioSource>();
    // Each source is held twice: in seSources_ for work on all channels alike, and here beside the
    // handle that stands for it.
    seHandles_.emplace_back(std::unique_ptr<Handle>(new Handle()), source);
  }

  AssetContext& assets = self.GetRuntime().GetAssets();
  seClips = OpenAllClips(assets, "Audio/SE");
  bgmClips = OpenAllClips(assets, "Audio/BGM", AudioClip::Use::Music);
  warmed_ = 0;
  // The map's values are positions in the clip list, so the list must not be reordered afterwards.
  // If two clips share a name, the later one is found.
  for (std::size_t i = 0; i < seClips.size(); ++i) seIndexes_.insert_or_assign(seClips[i]->Name(), static_cast<int>(i));
  for (std::size_t i = 0; i < bgmClips.size(); ++i)
    bgmIndexes_.insert_or_assign(bgmClips[i]->Name(), static_cast<int>(i));

  Read();
  Log::Info("se volume : " + GeneralNumber(volume.se));
  Log::Info("bgm volume : " + GeneralNumber(volume.bgm));
}

void SoundManager::Update() {
  WarmNextClip();
  AudioSource& bgm = *bgmSource_;
  bgm.mute = volume.mute;
  for (const Ref<AudioSource>& source : seSources_) source->mute = volume.mute;

  // The user's volume scales the handle's own: 0.5 and 0.8 give 0.4. It is recomputed each frame,
  // so a change to either is heard from the next Update.
  bgm.volume = volume.bgm * bgmHandle->volume;
  // With loopTime 10 and endTime 60, a position of 60.02 jumps to 10; the overshoot is dropped.
  // Without loop points the source's own loop flag repeats the whole clip.
  if (bgmHandle->bgmDefine && bgm.IsPlaying() && bgm.Time() >= bgmHandle->bgmDefine->endTime)
    bgm.SetTime(bgmHandle->bgmDefine->loopTime);
  if (SoundExtentions::IsFinished(bgm)) bgmHandle->callCompleteCallback();
  bgmHandle->isValid = !SoundExtentions::IsFinished(bgm);

  for (auto& [handle, sourceRef] : seHandles_) {
    AudioSource& source = *sourceRef;
    // Validity still holds the previous frame's result or a play call's true, so a channel that
    // finished earlier does not run its callback again.
    if (handle->isValid) {
      source.volume = handle->volume * volume.se;
      if (SoundExtentions::IsFinished(source)) handle->callCompleteCallback();
    }
    // Read again: the callback may have started a new sound on this very channel.
    handle->isValid = !SoundExtentions::IsFinished(source);
  }
}

SoundManager::Handle* SoundManager::PlaySe(std::string_view name) {
  // The line is only built when it is written: playing must not allocate.
  if (DebugLogOn()) DebugLog("PlaySe : " + std::string(name));
  return PlaySe(Lookup(seIndexes_, name, "SE"));
}

// Two passes over the channels: the first looks for this clip already started in this frame, the
// second for a free channel. The first must look at all channels before any is taken, or one sound
// could start twice in a frame.
SoundManager::Handle* SoundManager::PlaySe(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= seClips.size()) return nullptr;
  const std::shared_ptr<AudioClip>& clip = seClips[static_cast<std::size_t>(index)];
  const std::int64_t now = Time().FrameCount();
  for (auto& [handle, source] : seHandles_) {
    // A channel stopped earlier in this frame has lost its clip, so it does not match and the
    // sound can start anew.
    if (source->Clip() == clip && handle->frame == now) return handle.get();
  }
  for (auto& [handle, sourceRef] : seHandles_) {
    AudioSource& source = *sourceRef;
    // A paused channel is not finished and so stays reserved.
    if (!SoundExtentions::IsFinished(source)) continue;
    // The handle is reused from the channel's previous sound, so its old settings are cleared
    // before the new frame and index are written.
    handle->ResetParams();
    source.SetClip(clip);
    source.Play();
    // Undoes a loop that SetEnableSeLoop may have left on this channel; callers enable looping
    // after each PlaySe.
    source.loop = false;
    handle->frame = now;
    handle->index = index;
    handle->isValid = true;
    return handle.get();
  }
  return nullptr;
}

SoundManager::Handle* SoundManager::PlayBgm(std::string_view name) { return PlayBgm(Lookup(bgmIndexes_, name, "BGM")); }

SoundManager::Handle* SoundManager::PlayBgm(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= bgmClips.size()) return nullptr;
  const std::shared_ptr<AudioClip>& clip = bgmClips[static_cast<std::size_t>(index)];
  AudioSource& bgm = *bgmSource_;
  // Compares the clip on the channel, not whether it is playing, so a paused piece is not
  // restarted by this call either.
  if (bgm.Clip() == clip) return bgmHandle.get();
  bgm.Stop();
  bgm.SetClip(clip);
  bgm.loop = true;
  bgm.Play();
  bgmHandle->ResetParams();
  bgmHandle->frame = Time().FrameCount();
  bgmHandle->isValid = true;
  bgmHandle->index = index;
  return bgmHandle.get();
}

void SoundManager::StopBgm() {
  bgmSource_->Stop();
  // Clearing the clip lets PlayBgm start the same piece again; otherwise it would take it as
  // already on the channel.
  bgmSource_->SetClip(nullptr);
}

bool SoundManager::IsBgmPlaying() const { return bgmSource_->IsPlaying(); }

void SoundManager::SetEnableSeLoop(Handle* handle, bool enable) { GetSeAudioSource(handle).loop = enable; }

// The handle stays valid until the next Update, which finds the channel finished and runs the
// completion callback, so stopping a sound counts as completing it.
void SoundManager::StopSe(Handle* handle) {
  AudioSource& source = GetSeAudioSource(handle);
  source.Stop();
  source.SetClip(nullptr);
}

void SoundManager::StopSe() {
  for (const Ref<AudioSource>& source : seSources_) {
    source->Stop();
    source->SetClip(nullptr);
  }
}

int SoundManager::GetSeIndex(std::string_view name) const { return Lookup(seIndexes_, name, "SE"); }

int SoundManager::GetBgmIndex(std::string_view name) const { return Lookup(bgmIndexes_, name, "BGM"); }

void SoundManager::Save() const {
  Prefs& prefs = GetGameObject().GetRuntime().GetPrefs();
  // Mute is stored as an integer; Read takes 1 as muted and any other number as not.
  prefs.SetInt(cSaveMuteKey, volume.mute ? 1 : 0);
  prefs.SetFloat(cSaveSeVolumeKey, volume.se);
  prefs.SetFloat(cSaveBgmVolumeKey, volume.bgm);
}

void SoundManager::Read() {
  const Prefs& prefs = GetGameObject().GetRuntime().GetPrefs();
  volume.mute = prefs.GetInt(cSaveMuteKey, 0) == 1;
  volume.se = prefs.GetFloat(cSaveSeVolumeKey, 1.0f);
  volume.bgm = prefs.GetFloat(cSaveBgmVolumeKey, 1.0f);
}

// Prepares at most one clip per call and skips past those already prepared. Effects and music
// share one running position: with 40 effects, position 41 is music clip 1. Once the position
// reaches the total, the call does nothing.
void SoundManager::WarmNextClip() {
  if (Time().FrameCount() < 1) return;  // the first frame waits for no decoding
  const std::size_t total = seClips.size() + bgmClips.size();
  while (warmed_ < total) {
    AudioClip& clip = warmed_ < seClips.size() ? *seClips[warmed_] : *bgmClips[warmed_ - seClips.size()];
    // Advanced before preparing, so each clip is visited once even if Prepare throws.
    ++warmed_;
    if (!clip.IsPrepared()) {
      clip.Prepare();
      return;
    }
  }
}

bool SoundManager::DebugLogOn() const { return cDevelopmentBuild && isDebugLog; }

void SoundManager::DebugLog(std::string_view str) const {
  if (DebugLogOn()) Log::Info(str);
}

std::vector<SoundClipInfo> SoundManager::ClipInfos(const ClipList& clips) {
  std::vector<SoundClipInfo> infos;
  infos.reserve(clips.size());
  for (const auto& clip : clips) infos.push_back({clip->Name(), clip->Length()});
  return infos;
}

int SoundManager::Lookup(const IndexMap& indexes, std::string_view name, const char* kind) {
  auto it = indexes.find(name);
  if (it == indexes.end())
    throw KeyNotFoundError("SoundManager: no " + std::string(kind) + " clip named \"" + std::string(name) + "\"");
  return it->second;
}

// Finds the channel by the handle's address alone, without dereferencing it. The BGM handle is not
// in this list, so passing it throws KeyNotFoundError.
AudioSource& SoundManager::GetSeAudioSource(Handle* handle) const {
  if (!handle) throw std::invalid_argument("SoundManager: no handle given");
  for (const auto& [own, source] : seHandles_) {
    if (own.get() == handle) return *source;
  }
  throw KeyNotFoundError("SoundManager: the handle is not one of the SE channels' handles");
}

}  // namespace tov
