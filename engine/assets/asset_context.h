// What a loader of assets by name needs from the run it loads for: the folder the names
// are relative to, and that run's caches, so each asset is read and decoded once per run
// and then shared. The runtime owns one for its whole life (Runtime::GetAssets()); a tool
// or test that loads without a runtime makes its own over caches it owns.
#pragma once

#include <filesystem>

namespace tov {

struct AudioClipCache;  // engine/audio/audio_resources.h
struct RenderAssets;    // engine/render/render_assets.h

struct AssetContext {
  std::filesystem::path root;  // holds scenes/, templates/, shaders/, atlases/, Audio/, ...
  RenderAssets& render;
  AudioClipCache& clips;
};

}  // namespace tov
