// Loading the clips of an asset folder by name ("Audio/SE", "Audio/BGM").
//
// A clip is named after its file without the extension. A person replaces a clip by putting
// a file of the same name in the folder: over a generated file of the same name and kind,
// or beside it as the other kind, where .ogg wins over .wav (the synthesiser writes .wav, so
// a hand-made .ogg replaces the generated sound without deleting it). Clips are decoded once
// per run and shared: loading a folder again, or naming a clip in a scene file, gives the
// same clip.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace tov {

// Every .wav and .ogg clip of `assetRoot`/`folder` (extension case ignored), in file-name
// order of the clip names (byte order). A file that cannot be decoded is skipped with a
// Log::Error line naming it; a missing folder gives no clips (a scene may have no sound).
std::vector<std::shared_ptr<AudioClip>> LoadAllClips(const std::filesystem::path& assetRoot, const std::string& folder);
// The same under the running runtime's asset root (Runtime::Current().AssetRoot()).
std::vector<std::shared_ptr<AudioClip>> LoadAllClips(const std::string& folder);

// The clip named `name` in "Audio/SE", else "Audio/BGM", under `assetRoot`; nullptr when
// neither holds one. Throws AssetError naming the file when the file is there but corrupt.
std::shared_ptr<AudioClip> FindClip(const std::filesystem::path& assetRoot, const std::string& name);

}  // namespace tov
