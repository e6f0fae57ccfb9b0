/*
 * Takes a snapshot of a running game as one JSON object and writes it to disk as indented text.
 * Clock, log and render figures come first, then the buttons and labels the UI has placed, then
 * the objects with their components. The snapshot is built completely in memory before the file is
 * touched, so a failure while gathering leaves an existing dump alone.
 */
#include "engine/automation/dump.h"

#include <nlohmann/json.hpp>

#include "engine/io/atomic_file.h"
#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/field_json.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace tov {

nlohmann::json DumpRuntime(const Runtime& runtime) {
  using nlohmann::json;
  // Callers pass a const runtime, so whatever is called through this reference must remain a pure
  // read.
  Runtime& r = const_cast<Runtime&>(runtime);
  json dump;
  dump["frame"] = r.GetClock().FrameCount();
  dump["time"] = r.GetClock().NowPrecise();
  dump["scene"] = r.GetSceneName();
  dump["targetFrameRate"] = r.GetClock().TargetFrameRate();
  dump["log"] = json::array();
  for (const std::string& line : Log::Lines()) dump["log"].push_back(line);
  dump["opened"] = r.GetOpenedUrls();
  // Without a renderer the default-built stats stand in, so the keys are present in every dump.
  const RenderStats stats = r.GetRenderer() ? r.GetRenderer()->LastFrameStats() : RenderStats();
  dump["renderStats"] = {{"drawCalls", stats.drawCalls},
                         {"sprites", stats.sprites},
                         {"blits", stats.blits},
                         {"meshes", stats.meshes},
                         {"temporariesInUse", stats.temporariesInUse},
                         {"uiDrawCalls", stats.uiDrawCalls},
                         {"uiQuads", stats.uiQuads}};
  // Where each button stands on screen, so that outside drivers can tap it.
  json buttons = json::array();
  for (const UiSystem::PlacedButton& placed : r.GetUi().Buttons()) {
    const Button* button = placed.button.Get();
    // An entry whose button can no longer be reached is left out.
    if (!button) continue;
    buttons.push_back({{"path", button->GetGameObject().Path()},
                       {"rect", {placed.min.x, placed.min.y, placed.max.x - placed.min.x, placed.max.y - placed.min.y}},
                       {"interactable", button->interactable},
                       {"pressable", placed.pressable}});
  }
  dump["buttons"] = std::move(buttons);
  // What each label shows and where, so that drivers can read the screen.
  json texts = json::array();
  for (const UiSystem::PlacedText& placed : r.GetUi().Texts()) {
    const Text* text = placed.text.Get();
    if (!text) continue;
    texts.push_back({{"path", text->GetGameObject().Path()},
                     {"text", text->text},
                     {"rect", {placed.min.x, placed.min.y, placed.max.x - placed.min.x, placed.max.y - placed.min.y}}});
  }
  dump["texts"] = std::move(texts);
  json objects = json::array();
  r.VisitAll([&](GameObject& o) {
    json object;
    object["path"] = o.Path();
    object["active"] = o.ActiveInHierarchy();
    glm::vec3 p = o.WorldPosition();
    object["position"] = {detail::ShortestDouble(p.x), detail::ShortestDouble(p.y), detail::ShortestDouble(p.z)};
    json components = json::array();
    for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
      const Component& c = o.ComponentAt(i);
      json fields;
      // The component's own type entry writes its fields, so this loop needs no knowledge of
      // particular component types.
      c.Type().writeFields(c, fields);
      components.push_back({{"type", c.Type().name}, {"enabled", c.Enabled()}, {"fields", fields}});
    }
    object["components"] = std::move(components);
    objects.push_back(std::move(object));
  });
  dump["objects"] = std::move(objects);
  return dump;
}

void WriteDump(const Runtime& runtime, const std::filesystem::path& file) {
  // The replace handler swaps invalid UTF-8 for the replacement character; the default one would
  // throw, and a single bad byte in a log line or label would cost the whole dump.
  std::string text = DumpRuntime(runtime).dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  text += '\n';
  try {
    WriteFileAtomically(file, text);
  } catch (const FileWriteError& e) {
    throw std::runtime_error(std::string("the dump: ") + e.what());
  }
}

}  // namespace tov
