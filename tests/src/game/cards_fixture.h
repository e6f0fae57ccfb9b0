// Portraits on stand-in art: a 1x1-pixel atlas whose sprites carry the real names, and
// small "Girl" and "Boy" templates with the part objects the real ones have, in a
// temporary asset folder.
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "src/game/girl_manager.h"
#include "tests/support/runtime_fixture.h"

namespace tov::testing {

// A part as the tests find it: its object's name and its sprites' name stem.
struct PartName {
  const char* object;
  const char* sprite;
};
inline constexpr std::array<PartName, 5> cGirlParts{{{"Eye", "girl_eye"},
                                                     {"Hair", "girl_hair"},
                                                     {"Mouth", "girl_mouth"},
                                                     {"Nose", "girl_nose"},
                                                     {"Charm", "girl_charm"}}};
inline constexpr std::array<PartName, 5> cBoyParts{
    {{"Eye", "boy_eye"}, {"EyeBrow", "boy_eyebrow"}, {"Ear", "boy_ear"}, {"Nose", "boy_nose"}, {"Charm", "boy_charm"}}};

inline bool IsGirl(const GameObject& root) { return root.GetComponent<GirlManager>() != nullptr; }
inline const std::array<PartName, 5>& PartsOf(const GameObject& root) { return IsGirl(root) ? cGirlParts : cBoyParts; }

// The name (without the atlas) of the sprite the object `child` of `root` shows; "" for none.
inline std::string Shown(const GameObject& root, const char* child) {
  GameObject* part = root.FindChild(child);
  if (!part) return "missing " + std::string(child);
  std::string name = part->GetComponent<SpriteRenderer>()->sprite.AssetName();
  return name.substr(name.find('/') + 1);
}

// The variant index each part of the portrait shows, in the gender's part order; -1 for
// a part that shows no sprite of its own stem.
inline std::array<int, 5> Variants(const GameObject& root) {
  std::array<int, 5> variants{};
  for (std::size_t i = 0; i < variants.size(); ++i) {
    std::string shown = Shown(root, PartsOf(root)[i].object);
    std::string stem = std::string(PartsOf(root)[i].sprite) + "_";
    variants[i] = shown.rfind(stem, 0) == 0 ? std::stoi(shown.substr(stem.size())) : -1;
  }
  return variants;
}

class CardsTest : public RuntimeTest {
 protected:
  static constexpr const char* cAtlas = "cards_test";

  CardsTest() {
    // A 1x1 white RGBA PNG.
    static constexpr std::uint8_t cPng[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00,
        0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0x0f, 0x04, 0x00, 0x09, 0xfb, 0x03,
        0xfd, 0xfb, 0x5e, 0x6b, 0x2b, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    WriteAsset(std::string("atlases/") + cAtlas + ".png",
               std::string(reinterpret_cast<const char*>(cPng), sizeof cPng));
    nlohmann::json sprites = nlohmann::json::object();
    for (const auto* parts : {&cGirlParts, &cBoyParts}) {
      for (const PartName& part : *parts) {
        for (int i = 0; i < 3; ++i)
          sprites[std::string(part.sprite) + "_" + std::to_string(i)] = {{"rect", {0, 0, 1, 1}}, {"pivot", {0, 0}}};
      }
    }
    nlohmann::json atlas = {{"image", std::string(cAtlas) + ".png"}, {"pixelsPerUnit", 100}, {"sprites", sprites}};
    WriteAsset(std::string("atlases/") + cAtlas + ".json", atlas.dump());
    WritePortraitTemplate("Girl");
    WritePortraitTemplate("Boy");
  }

  // Writes templates/NAME.json: a root with the gender's manager, the girl's "Mark" as
  // child 0, the five parts (part i offered `variants[i]` sprites) and "Blink".
  void WritePortraitTemplate(const std::string& name, std::array<int, 5> variants = {3, 3, 3, 3, 3},
                             bool isShowAtRandomOnStart = false) {
    using nlohmann::json;
    auto component = [](const char* type, json fields) { return json{{"type", type}, {"fields", fields}}; };
    const bool girl = name == "Girl";
    json children = json::array();
    if (girl) children.push_back(json{{"name", "Mark"}});
    json sprites = json::array();
    for (std::size_t i = 0; i < 5; ++i) {
      const PartName& part = (girl ? cGirlParts : cBoyParts)[i];
      json parts = json::array();
      for (int v = 0; v < variants[i]; ++v)
        parts.push_back(std::string(cAtlas) + "/" + part.sprite + "_" + std::to_string(v));
      children.push_back(json{{"name", part.object},
                              {"components", json::array({component("SpriteRenderer", json::object()),
                                                          component("SpriteSelector", json{{"parts", parts}})})}});
      sprites.push_back(name + "/" + part.object);
    }
    children.push_back(
        json{{"name", "Blink"}, {"components", json::array({component("SpriteRenderer", json::object())})}});
    json manager = component(
        girl ? "GirlManager" : "BoyManager",
        json{{"sprites", sprites}, {"blink", name + "/Blink"}, {"isShowAtRandomOnStart", isShowAtRandomOnStart}});
    json root = {{"name", name}, {"components", json::array({manager})}, {"children", children}};
    WriteAsset("templates/" + name + ".json", json{{"object", root}}.dump());
  }
};

}  // namespace tov::testing
