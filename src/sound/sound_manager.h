// The game's only sound component: sound effects (SE) on a fixed pool of cNumChannel
// channels and one background-music (BGM) channel, clips found by name, the user's volumes
// and mute flag, BGM loop points and completion callbacks applied once per frame.
//
// The session adds it to the persistent "Instance" object; it lives for the whole run and is
// reached as SoundManager::Instance(). Creating it adds its 17 audio sources to its own
// object, opens every clip of "Audio/SE" (effects) and "Audio/BGM" (music, streamed where
// it is Ogg Vorbis) and reads the stored volumes, so music can start before the first
// frame. Opening reads headers only: from the second frame on, the manager decodes one
// clip held whole a frame, effects first, so the first frame waits for no decoding and a
// first play finds its clip ready (one played sooner decodes as it starts). Every play request returns a Handle (see
// sound_manager_handle.h), or nullptr for none; handles belong to the manager.
//
// Errors: an unknown clip name, or a handle that is not one of the SE handles, throws
// KeyNotFoundError; a null handle throws std::invalid_argument. An index out of range, or
// all SE channels busy, returns nullptr.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/scene/ref.h"
#include "src/core/singleton_behaviour.h"
#include "src/sound/sound_clip_info.h"
#include "src/sound/sound_volume.h"

namespace tov {

class SoundManager : public SingletonBehaviour<SoundManager> {
 public:
  class Handle;

  static constexpr int cNumChannel = 16;
  static constexpr const char* cSaveMuteKey = "SoundManagerDataMuteKey";
  static constexpr const char* cSaveSeVolumeKey = "SoundManagerDataSeVolumeKey";
  static constexpr const char* cSaveBgmVolumeKey = "SoundManagerDataBgmVolumeKey";

  SoundVolume volume;
  // Gate of DebugLog, which also needs a development build (one without NDEBUG).
  bool isDebugLog = false;

  SoundManager();
  ~SoundManager() override;

  // Adds the channels and their handles, loads the clips and reads the stored volumes.
  // Replaces the singleton registration: Instance() finds the manager by search.
  void Awake() override;
  // Decoding the next clip, then mute, volumes, loop points, completion callbacks and
  // validity, in that order.
  void Update() override;

  // Starts an SE clip on the first finished channel. The same clip is started at most once
  // per frame: later requests in that frame get the same handle. nullptr when the index is
  // out of range or all channels are busy.
  Handle* PlaySe(std::string_view name);
  Handle* PlaySe(int index);
  // Starts a BGM clip (stopping the previous one); the clip already on the channel is left
  // playing and its handle untouched. nullptr when the index is out of range.
  Handle* PlayBgm(std::string_view name);
  Handle* PlayBgm(int index);
  Handle& GetBgmHandle() { return *bgmHandle; }
  // Stops the BGM channel and clears its clip.
  void StopBgm();
  bool IsBgmPlaying() const;
  void SetEnableSeLoop(Handle* handle, bool enable);
  // Stops the handle's channel (or every SE channel) and clears its clip; the BGM is untouched.
  void StopSe(Handle* handle);
  void StopSe();
  AudioSource& GetBgmAudioSource() const { return *bgmSource_; }
  AudioSource& GetSeAudioSource(Handle* handle) const;
  // Position of the named clip in its list.
  int GetSeIndex(std::string_view name) const;
  int GetBgmIndex(std::string_view name) const;

  // Sets the three preference keys; committing them is the store's affair.
  void Save() const;
  // Fills `volume` from the preference keys: mute when the integer is 1, absent floats 1.
  void Read();
  void DebugLog(std::string_view str) const;

  const SoundVolume& Volume() const { return volume; }
  void Volume(const SoundVolume& value) { volume = value; }

  // The clip lists and the BGM handle are shown in dumps only: they come from the asset
  // folders and the manager, never from a scene file.
  template <class V>
  void fields(V& v) {
    v("volume", volume);
    v("isDebugLog", isDebugLog);
    v.DumpOnly("seClips", ClipInfos(seClips));
    v.DumpOnly("bgmClips", ClipInfos(bgmClips));
    v.DumpOnly("bgmHandle", *bgmHandle);
  }

 private:
  using ClipList = std::vector<std::shared_ptr<AudioClip>>;
  // Heterogeneous lookup, so a name given as a literal is found without a copy.
  using IndexMap = std::map<std::string, int, std::less<>>;

  static std::vector<SoundClipInfo> ClipInfos(const ClipList& clips);
  bool DebugLogOn() const;
  static int Lookup(const IndexMap& indexes, std::string_view name, const char* kind);
  void WarmNextClip();

  ClipList seClips;
  ClipList bgmClips;
  std::size_t warmed_ = 0;  // clips looked at by WarmNextClip, effects then music
  Ref<AudioSource> bgmSource_;
  IndexMap seIndexes_;
  IndexMap bgmIndexes_;
  std::unique_ptr<Handle> bgmHandle;
  std::array<Ref<AudioSource>, cNumChannel> seSources_;
  // Keyed by handle identity, in channel order: a flat list, as 16 entries are searched
  // faster than hashed, and iteration must visit the channels in order.
  std::vector<std::pair<std::unique_ptr<Handle>, Ref<AudioSource>>> seHandles_;
};

}  // namespace tov

#include "src/sound/sound_manager_handle.h"
