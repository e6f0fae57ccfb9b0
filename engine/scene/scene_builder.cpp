/*
 * Turns scene and template JSON into trees of game objects, stopping with an exception at the
 * first thing it does not accept. The text is checked for nesting depth and parsed, then
 * BuildObject makes an object with its components and recurses into its children. References met
 * while reading fields wait in contexts_, because a target may stand later in the file.
 * ResolveReferences runs once all objects exist, looks up the waiting paths and empties that list.
 * The caller receives ownership of the finished trees, which have not been attached to anything.
 */
#include "engine/scene/scene_builder.h"

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <string_view>
#include <unordered_map>

#include "engine/io/json_nesting.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"

namespace tov {
namespace {

using nlohmann::json;

// An empty `where` stands for a problem of the file as a whole, and its separator is then left
// out.
[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& problem) {
  throw SceneFileError(file + ": " + (where.empty() ? "" : where + ": ") + problem);
}

// Makes a misspelt key an error instead of a silent default: with "postion" the object would
// otherwise end up at 0, 0, 0.
void RefuseUnknown(const json& object, std::initializer_list<const char*> known, const std::string& file,
                   const std::string& where) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool ok = false;
    for (const char* k : known) ok = ok || it.key() == k;
    if (!ok) Fail(file, where, "unknown key \"" + it.key() + "\"");
  }
}

// A missing key gives the fallback, but a key that is present has to hold exactly three numbers,
// so null and [1, 2] are both refused.
glm::vec3 ReadVec3(const json& object, const char* key, glm::vec3 fallback, const std::string& file,
                   const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() || !(*it)[2].is_number())
    Fail(file, where, std::string("\"") + key + "\" must be an array of 3 numbers");
  return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

using RootsByName = std::unordered_map<std::string_view, std::vector<GameObject*>>;

// Splits "a/b/c" and walks from the top-level objects of that name (in file order) down by
// child names.
GameObject* FindByPath(const RootsByName& roots, const std::string& path) {
  std::size_t slash = path.find('/');
  // Without a slash the npos makes this the whole path, the inner loop below does not run, and the
  // top-level object itself is the result.
  auto named = roots.find(std::string_view(path).substr(0, slash));
  if (named == roots.end()) return nullptr;
  // Top-level objects may share a name, so a dead end under one moves on to the next. Further down
  // there is no such second try: FindChild settles on the first child of a name, even if only a
  // later one of that name has the rest of the path.
  for (GameObject* root : named->second) {
    GameObject* at = root;
    std::size_t start = slash;
    while (at && start != std::string::npos) {
      // For "Canvas/Check/Icon" start is 6 and next is 12, so the name is the 12 - 6 - 1 = 5
      // characters of "Check". The next round finds no slash, takes the rest, "Icon", and ends the
      // loop.
      std::size_t next = path.find('/', start + 1);
      at = at->FindChild(
          std::string_view(path).substr(start + 1, next == std::string::npos ? std::string::npos : next - start - 1));
      start = next;
    }
    if (at) return at;
  }
  return nullptr;
}

}  // namespace

json SceneBuilder::ReadJsonFile(const std::filesystem::path& file, FileKind kind) {
  std::string text;
  try {
    text = ReadCheckedFile(file, kind);
  } catch (const FileReadError& e) {
    // Gives callers one exception type for a file that cannot be read and one that cannot be
    // understood.
    throw SceneFileError(e.what());
  }
  return ParseJsonText(text, file.string());
}

json SceneBuilder::ParseJsonText(const std::string& text, const std::string& file) {
  // BuildObject recurses with the nesting of children, so this limit also bounds how deep it goes
  // for text parsed here.
  if (const std::size_t line = LineOfTooDeepNesting(text))
    throw SceneFileError(file + ":" + std::to_string(line) + ": nested deeper than " + std::to_string(cMaxJsonNesting) +
                         " arrays and objects");
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    // Turn the byte offset into a line and column a person can find. `e.byte` counts the
    // offending character itself, so only the characters before it move the position.
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    // The library's message gives its own tag and position up to the first colon; only the
    // explanation after it is kept.
    std::string what = e.what();
    throw SceneFileError(file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": not valid JSON (" +
                         what.substr(what.find(':') + 2) + ")");
  } catch (const json::exception& e) {
    // A number beyond a double's range is refused without a position.
    std::string what = e.what();
    throw SceneFileError(file + ": not valid JSON (" + what.substr(what.find(']') + 2) + ")");
  }
}

std::vector<std::unique_ptr<GameObject>> SceneBuilder::BuildScene(const std::filesystem::path& file) {
  return BuildSceneFromJson(ReadJsonFile(file, FileKind::Scene), file.string());
}

std::vector<std::unique_ptr<GameObject>> SceneBuilder::BuildSceneFromJson(const json& root, const std::string& file) {
  if (!root.is_object()) Fail(file, "", "a scene file must hold a JSON object");
  RefuseUnknown(root, {"objects"}, file, "");
  auto objects = root.find("objects");
  if (objects == root.end() || !objects->is_array()) Fail(file, "", "\"objects\" must be an array of objects");
  std::vector<std::unique_ptr<GameObject>> built;
  std::vector<GameObject*> roots;
  for (const json& o : *objects) {
    built.push_back(BuildObject(o, nullptr, file));
    roots.push_back(built.back().get());
  }
  // Top-level objects may refer to one another in either direction, so this waits until the last
  // one is built.
  ResolveReferences(roots);
  return built;
}

std::unique_ptr<GameObject> SceneBuilder::BuildTemplate(const std::filesystem::path& file) {
  return BuildTemplateFromJson(ReadJsonFile(file, FileKind::Template), file.string());
}

std::unique_ptr<GameObject> SceneBuilder::BuildTemplateFromJson(const json& root, const std::string& file) {
  if (!root.is_object()) Fail(file, "", "a template file must hold a JSON object");
  RefuseUnknown(root, {"object"}, file, "");
  auto object = root.find("object");
  if (object == root.end() || !object->is_object()) Fail(file, "", "\"object\" must be an object");
  std::unique_ptr<GameObject> built = BuildObject(*object, nullptr, file);
  // The template has a single root, so its reference paths have to begin with that object's name.
  ResolveReferences({built.get()});
  return built;
}

std::unique_ptr<GameObject> SceneBuilder::BuildObject(const json& o, GameObject* parent, const std::string& file) {
  std::string parentPath = parent ? parent->Path() + "/" : "";
  if (!o.is_object())
    Fail(file, parentPath.empty() ? "objects" : "object \"" + parent->Path() + "\"", "a child must be an object");
  auto nameIt = o.find("name");
  if (nameIt == o.end() || !nameIt->is_string() || nameIt->get<std::string>().empty())
    Fail(file, parent ? "a child of \"" + parent->Path() + "\"" : "a top-level object", "needs a non-empty \"name\"");
  std::string name = nameIt->get<std::string>();
  // The slash separates names in a reference path, so FindByPath could not reach an object with
  // one in its name.
  if (name.find('/') != std::string::npos)
    Fail(file, "object \"" + parentPath + name + "\"", "a name cannot contain '/'");
  std::string where = "object \"" + parentPath + name + "\"";
  RefuseUnknown(o, {"name", "active", "position", "rotation", "scale", "components", "children"}, file, where);

  auto object = std::make_unique<GameObject>(host_, name);
  // Set directly, since SetParent would move ownership and call the host. It has to precede the
  // children, whose messages and contexts use the full path up to the root.
  object->parent_ = parent;
  if (auto a = o.find("active"); a != o.end()) {
    if (!a->is_boolean()) Fail(file, where, "\"active\" must be true or false");
    // Only the object's own wish is stored; activeInHierarchy_ stays false while the tree is being
    // built.
    object->activeSelf_ = a->get<bool>();
  }
  object->transform.localPosition = ReadVec3(o, "position", glm::vec3(0.0f), file, where);
  // The file gives degrees and glm takes radians: [0, 90, 0] becomes a quarter turn about the y
  // axis.
  object->transform.localRotation = glm::quat(glm::radians(ReadVec3(o, "rotation", glm::vec3(0.0f), file, where)));
  object->transform.localScale = ReadVec3(o, "scale", glm::vec3(1.0f), file, where);

  if (auto cs = o.find("components"); cs != o.end()) {
    if (!cs->is_array()) Fail(file, where, "\"components\" must be an array");
    for (const json& c : *cs) {
      if (!c.is_object()) Fail(file, where, "each component must be an object");
      auto typeIt = c.find("type");
      if (typeIt == c.end() || !typeIt->is_string()) Fail(file, where, "a component needs a \"type\"");
      std::string typeName = typeIt->get<std::string>();
      std::string cwhere = where + ": component \"" + typeName + "\"";
      const ComponentType* type = ComponentRegistry::Find(typeName);
      if (!type) Fail(file, where, "unknown component type \"" + typeName + "\"");
      RefuseUnknown(c, {"type", "enabled", "fields"}, file, cwhere);
      std::unique_ptr<Component> component = type->create();
      component->gameObject_ = object.get();
      component->type_ = type;
      if (auto e = c.find("enabled"); e != c.end()) {
        if (!e->is_boolean()) Fail(file, cwhere, "\"enabled\" must be true or false");
        component->enabled_ = e->get<bool>();
      }
      // Without "fields" the component keeps the values it was created with, and no context is
      // made for it.
      if (auto f = c.find("fields"); f != c.end()) {
        if (!f->is_object()) Fail(file, cwhere, "\"fields\" must be an object");
        // This reference holds until the vector grows again. Its last use is readFields below,
        // before the children add contexts of their own.
        FieldReadContext& ctx = contexts_.emplace_back();
        ctx.assets = &assets_;
        ctx.file = file;
        ctx.objectPath = parentPath + name;
        ctx.component = typeName;
        type->readFields(*component, *f, ctx);
      }
      object->components_.push_back(std::move(component));
    }
  }
  if (auto ch = o.find("children"); ch != o.end()) {
    if (!ch->is_array()) Fail(file, where, "\"children\" must be an array");
    for (const json& child : *ch) object->children_.push_back(BuildObject(child, object.get(), file));
  }
  return object;
}

void SceneBuilder::ResolveReferences(const std::vector<GameObject*>& roots) {
  // Index the top-level names once: a scene of n objects with a reference each would
  // otherwise compare n names per reference.
  RootsByName byName;
  // The keys are views of the names inside the objects, so no name may change while the map is in
  // use. Objects of one name keep their file order, which decides the one FindByPath tries first.
  for (GameObject* root : roots) byName[root->Name()].push_back(root);
  for (FieldReadContext& ctx : contexts_) {
    for (PendingReference& ref : ctx.references) {
      GameObject* target = FindByPath(byName, ref.path);
      if (!target) ctx.Fail(ref.field, "no object at \"" + ref.path + "\" in this file");
      // An empty answer means the target was accepted; otherwise the text says why it does not fit
      // the field.
      std::string problem = ref.assign(*target);
      if (!problem.empty()) ctx.Fail(ref.field, problem);
    }
  }
  // A later build with the same builder must not resolve these again, as their components then
  // belong to the caller.
  contexts_.clear();
}

}  // namespace tov
