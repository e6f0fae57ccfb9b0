// What each effect sends to its shader: the parameter names, kinds, defaults and order of
// the scene-facing table, including the effects that send nothing or keep a field back.
// Materials take parameters without GL, so these run without drawing.
#include <gtest/gtest.h>

#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "src/effects/effect_base.h"
#include "tests/src/effects/effect_render_fixture.h"

namespace tov {
namespace {

// One expected parameter. A Texture entry leaves value at zero and nothing compares it, because
// the test only checks that some texture is set under that name.
struct Sent {
  enum class Kind { Float, Vector, Texture };
  std::string name;
  Kind kind;
  glm::vec4 value{0.0f};  // a float in x
};
Sent F(std::string name, float value) { return {std::move(name), Sent::Kind::Float, glm::vec4(value, 0, 0, 0)}; }
// The whole vec4 is compared, so an effect that puts anything but zero in z or w fails, even
// though only x and y are given here.
Sent V(std::string name, float x, float y) { return {std::move(name), Sent::Kind::Vector, glm::vec4(x, y, 0, 0)}; }
Sent T(std::string name) { return {std::move(name), Sent::Kind::Texture}; }

struct EffectCase {
  const char* type;
  const char* shader;
  std::vector<Sent> sent;  // in the order sent
};

// An empty list is a check too: SetOrder must then be empty. EffectTemplate, for instance, uses
// the same shader as RGBShift but must send neither amount nor angle. Numbers are compared
// exactly, so each literal has to be the same float as the field's default.
const EffectCase cEffects[] = {
    {"Twist", "Custom/Twist", {F("rand", 1), F("timer", 1), F("val2", 0.1f), F("val3", 0.1f)}},
    {"Shaker", "Custom/Shaker", {F("blur_vec_x", 0.2f), F("blur_vec_y", 0.2f)}},
    {"ColorControl", "Custom/ColorControl", {F("riseR", 0.2f), F("riseG", 0.2f), F("riseB", 0.2f)}},
    {"Displacement", "Custom/Displacement", {F("vx", 0.1f), F("vy", 0.1f), F("scale", 0.1f), T("_DispTex")}},
    {"DotMatrix", "Custom/DotMatrix", {F("spacing", 10), F("size", 4), F("blur", 4)}},
    {"DotScreen",
     "Custom/DotScreen",
     {V("tSize", 256, 256), V("center", 0.5f, 0.5f), F("angle", 1.57f), F("scale", 1)}},
    {"EffectTemplate", "Custom/RGBShift", {}},
    {"Film",
     "Custom/Film",
     {F("time", 0), F("nIntensity", 0.5f), F("sIntensity", 0.5f), F("sCount", 1024), F("grayscale", 0)}},
    {"Glow", "Custom/Glow", {}},
    {"Kaleidoscope", "Custom/KaleidoscopeImageEffect", {F("_sides", 6), F("_angle", 0)}},
    {"Outline", "Custom/Outline", {}},
    {"OutlineMod", "Custom/OutlineMod", {V("center", 0.5f, 0.5f), F("angle", 1.57f), F("scale", 1)}},
    {"RGBShift", "Custom/RGBShift", {F("amount", 0.005f), F("angle", 0)}},
    {"Slitscan", "Custom/Slitscan", {F("val3", 0.2f)}},
    {"Swill", "Custom/Swill", {F("rand", 0), F("timer", 0), F("frequency", 1)}},
};

class EffectParamsTest : public testing::RuntimeTest {
 protected:
  // Done in the constructor, so the shaders are in place before any test body adds an effect.
  EffectParamsTest() { testing::CopyGameShaders(assets); }

  // Gives each effect an object of its own, named after its type. The cast to a reference throws
  // std::bad_cast if the registered component is not an EffectBase.
  EffectBase& Add(const char* type) {
    const ComponentType* registered = ComponentRegistry::Find(type);
    EXPECT_NE(registered, nullptr) << type << " is not registered";
    return dynamic_cast<EffectBase&>(runtime->CreateObject(type).AddComponentOfType(*registered));
  }
};

TEST_F(EffectParamsTest, EachEffectSendsItsFieldsInOrderWithTheirDefaults) {
  for (const EffectCase& c : cEffects) {
    SCOPED_TRACE(c.type);
    EffectBase& effect = Add(c.type);
    Material* material = effect.material();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetShader().Name(), c.shader);
    // Called directly instead of through a frame, so the fields still hold their defaults when
    // they are sent.
    effect.UpdateParams();
    std::vector<std::string> names;
    for (const Sent& s : c.sent) {
      names.push_back(s.name);
      switch (s.kind) {
        case Sent::Kind::Float:
          // Comparing with a filled optional tells "never sent" from "sent as zero": Film's time
          // must be present with the value 0, and an empty result fails.
          EXPECT_EQ(material->GetFloat(s.name), std::optional<float>(s.value.x)) << s.name;
          break;
        case Sent::Kind::Vector:
          EXPECT_EQ(material->GetVector(s.name), std::optional<glm::vec4>(s.value)) << s.name;
          break;
        case Sent::Kind::Texture:
          EXPECT_TRUE(material->HasTexture(s.name)) << s.name;
          break;
      }
    }
    // The checks above only find what is missing or has the wrong value. This one also catches a
    // parameter the table doesn't list, and a changed order.
    EXPECT_EQ(material->SetOrder(), names);
  }
}

// Enabled is read straight after the component is added, with no frame run in between, so the
// effect has to switch off while it is being added.
TEST_F(EffectParamsTest, WithoutImageEffectSupportEveryEffectSwitchesItselfOff) {
  for (const EffectCase& c : cEffects) EXPECT_FALSE(Add(c.type).Enabled()) << c.type;
}

}  // namespace
}  // namespace tov
