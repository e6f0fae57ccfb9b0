// The automation dump: the runtime's whole state as JSON, in a shape outside tools rely
// on (keys may be added, never renamed):
//   {"frame", "time", "scene", "targetFrameRate", "log": [...], "opened": [...],
//    "renderStats": {"drawCalls", "sprites", "blits", "meshes", "temporariesInUse", "uiDrawCalls",
//                    "uiQuads"},
//    "buttons": [{"path", "rect": [x, y, width, height] (screen pixels, origin top left),
//                 "interactable", "pressable"}]   (the buttons on screen in the last layout,
//                 drawing order; pressable: a tap at its centre reaches it),
//    "texts": [{"path", "text", "rect"}]   (the labels showing text, their lines' boxes),
//    "objects": [{"path", "active", "position", "components": [{"type", "enabled", "fields"}]}]}
// renderStats describe the last frame drawn, all 0 in runs that draw nothing.
#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>

namespace tov {

class Runtime;

nlohmann::json DumpRuntime(const Runtime& runtime);
// Writes the dump; throws std::runtime_error naming the file when it cannot be written.
void WriteDump(const Runtime& runtime, const std::filesystem::path& file);

}  // namespace tov
