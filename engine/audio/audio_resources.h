// Loading the clips of an asset folder by name ("Audio/SE", "Audio/BGM").
//
// A clip is named after its file without the extension. A person replaces a clip by putting
// a file of the same name in the folder: over a generated file of the same name and kind,
// or beside it as the other kind, where .ogg wins over .wav (the synthesiser writes .wav, so
// a hand-made .ogg replaces the generated sound without deleting it). Clips are decoded once
// per run and shared: loading a folder again, or naming a clip in a scene file, gives the
// same clip. The sharing is the run's AudioClipCache (AssetContext::clips).
//
// Opening a clip reads its file and headers only (AudioClip::Open): a whole clip decodes
// when it first plays or is prepared, a streamed one as it plays, so a scene's clips cost
// its start next to nothing.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/asset_context.h"
#include "engine/audio/detail/audio_clip.h"

namespace tov {

// Opened clips by absolute file, shared while anyone holds them; a file changed on disk
// is decoded again.
struct AudioClipCache {
  struct Entry {
    std::weak_ptr<AudioClip> clip;
    std::filesystem::file_time_type modified;
    std::uintmax_t size = 0;
  };
  std::unordered_map<std::string, Entry> entries;
};

// Every .wav and .ogg clip of `folder` under the asset root (extension case ignored), in
// file-name order of the clip names (byte order), opened for `use`. A file that cannot be
// opened is skipped with a Log::Error line naming it; a missing folder gives no clips (a
// scene may have no sound).
std::vector<std::shared_ptr<AudioClip>> OpenAllClips(AssetContext& assets, const std::string& folder,
                                                     AudioClip::Use use = AudioClip::Use::Effect);

// The clip named `name` in "Audio/SE" (an effect), else "Audio/BGM" (music), under the
// asset root; nullptr when neither holds one. Throws AssetError naming the file when the
// file is there but its headers are damaged.
std::shared_ptr<AudioClip> FindClip(AssetContext& assets, const std::string& name);

}  // namespace tov
