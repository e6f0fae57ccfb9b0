// Builds object trees from scene and template files, detached from the scene graph: every
// field is read and every reference resolved before the runtime attaches the trees and
// runs their hooks, so a broken file changes nothing.
//
// Scene file:    {"objects": [OBJECT, ...]}
// Template file: {"object": OBJECT}
// OBJECT:        {"name": "...", "active": true, "position": [x, y, z],
//                 "rotation": [x, y, z] (degrees), "scale": [x, y, z],
//                 "components": [{"type": "Button", "enabled": true, "fields": {...}}],
//                 "children": [OBJECT, ...]}
// References are written as the target object's path from a top-level object of the same
// file ("Canvas/Check"), or null; one to a component of an object with several that fit
// names which after a '#', by type or index ("Main Camera#Twist", "Main Camera#1"), and is
// refused as ambiguous without.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/io/checked_file.h"
#include "engine/scene/detail/object_host.h"
#include "engine/scene/field_json.h"

namespace tov {

class GameObject;

class SceneBuilder {
 public:
  // Objects are made for `host`; asset references load through `assets`.
  SceneBuilder(ObjectHost& host, AssetContext& assets) : host_(host), assets_(assets) {}

  // Throws SceneFileError naming the file, the object and the field.
  std::vector<std::unique_ptr<GameObject>> BuildScene(const std::filesystem::path& file);
  std::unique_ptr<GameObject> BuildTemplate(const std::filesystem::path& file);
  // Build from already parsed JSON; `file` only names the source in messages.
  std::vector<std::unique_ptr<GameObject>> BuildSceneFromJson(const nlohmann::json& root, const std::string& file);
  std::unique_ptr<GameObject> BuildTemplateFromJson(const nlohmann::json& root, const std::string& file);

  // Reads (as a file of `kind`) and parses a JSON file; a syntax error names the line and
  // column, and nesting deeper than cMaxJsonNesting is refused naming the line.
  static nlohmann::json ReadJsonFile(const std::filesystem::path& file, FileKind kind);
  // Parses the text of `file`, as ReadJsonFile does.
  static nlohmann::json ParseJsonText(const std::string& text, const std::string& file);

 private:
  std::unique_ptr<GameObject> BuildObject(const nlohmann::json& object, GameObject* parent, const std::string& file);
  void ResolveReferences(const std::vector<GameObject*>& roots);

  ObjectHost& host_;
  AssetContext& assets_;
  std::vector<FieldReadContext> contexts_;
};

}  // namespace tov
