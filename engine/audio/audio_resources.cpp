/*
 * Turns asset folders into opened clips. Loading a whole folder and looking up one name both list
 * the folder with ClipFiles, which settles on one file per clip name, and then open through
 * OpenShared, which hands back a clip still in use when its file is unchanged. The folder load
 * logs a file that fails and goes on; the lookup lets the exception out. The cache holds weak
 * pointers, so it keeps no clip alive itself.
 */
#include "engine/audio/audio_resources.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <system_error>
#include <unordered_map>

#include "engine/assets/asset_error.h"
#include "engine/log/log.h"

namespace tov {
namespace {

struct ClipFolder {
  const char* folder;
  AudioClip::Use use;
};
// Searched in this order by FindClip, so a name present in both folders gives the effect.
constexpr ClipFolder cClipFolders[] = {{"Audio/SE", AudioClip::Use::Effect}, {"Audio/BGM", AudioClip::Use::Music}};

std::string LowerExtension(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  // std::tolower is undefined for negative values other than EOF, hence the unsigned char
  // parameter.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

// The clip files of `folder` by clip name, applying the replacement rule: an .ogg wins over
// a .wav of the same name; of two files of one kind (differing in the extension's case)
// the first in byte order.
std::map<std::string, std::filesystem::path> ClipFiles(const std::filesystem::path& folder) {
  std::map<std::string, std::filesystem::path> files;
  std::error_code error;
  std::vector<std::filesystem::path> entries;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string ext = LowerExtension(entry.path());
    if (ext != ".wav" && ext != ".ogg") continue;
    if (entry.is_regular_file(error)) {
      entries.push_back(entry.path());
    } else {
      Log::Error("audio: " + entry.path().string() +
                 ": a folder, FIFO or device, not a regular file; the clip is skipped");
    }
  }
  // Directory iteration has no set order; sorting makes the choice between same-named files below
  // repeatable.
  std::sort(entries.begin(), entries.end());
  for (const auto& file : entries) {
    auto [it, added] = files.emplace(file.stem().string(), file);
    // With a.WAV, a.ogg and a.wav the first is stored, the second replaces it, and the third
    // changes nothing.
    if (!added && LowerExtension(file) == ".ogg" && LowerExtension(it->second) == ".wav") it->second = file;
  }
  return files;
}

std::shared_ptr<AudioClip> OpenShared(AudioClipCache& clips, const std::filesystem::path& file, AudioClip::Use use) {
  auto& cache = clips.entries;
  std::error_code error;
  // Absolute and normalised, so that different spellings of one path, such as x/../y and y, meet
  // the same entry.
  const std::string key = std::filesystem::absolute(file, error).lexically_normal().string();
  const auto modified = std::filesystem::last_write_time(file, error);
  const auto size = std::filesystem::file_size(file, error);
  auto it = cache.find(key);
  if (it != cache.end() && it->second.modified == modified && it->second.size == size) {
    if (auto clip = it->second.clip.lock()) return clip;
  }
  // Drops entries whose clips are gone, so dead ones do not pile up. This may invalidate the
  // iterator above, so the new entry is stored by key, and only once Open has returned without
  // throwing.
  std::erase_if(cache, [](const auto& entry) { return entry.second.clip.expired(); });
  auto clip = AudioClip::Open(file, use);
  cache[key] = AudioClipCache::Entry{clip, modified, size};
  return clip;
}

}  // namespace

std::vector<std::shared_ptr<AudioClip>> OpenAllClips(AssetContext& assets, const std::string& folder,
                                                     AudioClip::Use use) {
  std::vector<std::shared_ptr<AudioClip>> clips;
  for (const auto& [name, file] : ClipFiles(assets.root / folder)) {
    try {
      clips.push_back(OpenShared(assets.clips, file, use));
    } catch (const std::exception& e) {  // AssetError, or a decoder's refusal of what it found
      Log::Error(std::string("audio: ") + e.what() + "; the clip is skipped");
    }
  }
  return clips;
}

std::shared_ptr<AudioClip> FindClip(AssetContext& assets, const std::string& name) {
  for (const ClipFolder& folder : cClipFolders) {
    auto files = ClipFiles(assets.root / folder.folder);
    if (auto it = files.find(name); it != files.end()) return OpenShared(assets.clips, it->second, folder.use);
  }
  return nullptr;
}

AudioClipRef AudioClipRef::FromAssetName(AssetContext& assets, const std::string& assetName) {
  auto clip = FindClip(assets, assetName);
  if (!clip) throw AssetError("audio clip \"" + assetName + "\" is in neither Audio/SE nor Audio/BGM");
  return AudioClipRef(std::move(clip));
}

}  // namespace tov
