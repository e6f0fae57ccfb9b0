// Automation scripts: what a scripted run does, frame by frame.
//
//   <frame> accel <x> <y> <z>    the accelerometer reading from that frame on (units of g)
//   <frame> click <target>       a click on the button of the object at a path, or of the
//                                object a component's field refers to (`Type.field`)
//   <frame> click! <target>      the same, and the run fails if no button takes it
//   <frame> tap <x> <y>          the pointer pressed at that pixel (origin top left) and
//                                released there on the next frame, as a finger taps
//   <frame> dump <file.json>     a dump at the end of that frame
//   <frame> screenshot <file.png> a screenshot at the end of that frame
// Frames count from 0, up to cMaxScriptFrame. A word starting with '#' begins a comment to
// the end of the line; blank lines are ignored.
#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tov {

// The last frame a script may name: some 190 days at 60 frames a second, far below where
// frame arithmetic could overflow.
constexpr std::int64_t cMaxScriptFrame = 1'000'000'000;

// A script that cannot be read; the message names the file and the line.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScriptCommand {
  enum class Kind { Accel, Click, Tap, Dump, Screenshot };
  std::int64_t frame = 0;
  Kind kind = Kind::Accel;
  glm::vec3 acceleration{0.0f};
  glm::vec2 point{0.0f};  // tap: pixels
  std::string argument;   // click target or output file
  bool required = false;  // click!: a click no button takes fails the run
  int line = 0;
};

struct Script {
  std::vector<ScriptCommand> commands;  // in file order

  // Throws ScriptError naming `name` and the line.
  static Script Parse(std::string_view text, const std::string& name);
  static Script Load(const std::filesystem::path& file);
};

}  // namespace tov
