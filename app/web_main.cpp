// The browser entry point: the web platform and the game, then main() returns and the page
// drives frames (engine/hosts/frame_loop_web.cpp). Also what the page and its tests can
// ask of the running game: window.tovenra.dump() and window.tovenra.motion() call the first
// two exports below; the page's start overlay and motion buttons call the others
// (web/page/game_bridge.js).
#include <nlohmann/json.hpp>
#include <string>

#include "app/run_game.h"
#include "engine/automation/dump.h"
#include "engine/hosts/web_platform.h"
#include "engine/runtime/runtime.h"
#include "src/motion/acceleration_state.h"

namespace {

tov::WebPlatform* gPlatform = nullptr;  // lives for the page

// Returned to JavaScript; the text stays valid until the next call.
const char* Hand(const nlohmann::json& value) {
  static std::string buffer;
  buffer = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return buffer.c_str();
}

}  // namespace

extern "C" {

// The automation dump (engine/automation/dump.h); null before the game has booted.
EMSCRIPTEN_KEEPALIVE const char* tovenra_dump() {
  if (!tov::Runtime::Exists()) return Hand(nullptr);
  return Hand(tov::DumpRuntime(tov::Runtime::Current()));
}

// The motion judgements of the persistent AccelerationState and the reading they judged;
// null while there is none.
EMSCRIPTEN_KEEPALIVE const char* tovenra_motion() {
  if (!tov::Runtime::Exists()) return Hand(nullptr);
  const tov::AccelerationState* state = tov::AccelerationState::Instance();
  if (!state) return Hand(nullptr);
  const glm::vec3 a = tov::Runtime::Current().GetInput().acceleration;
  return Hand({{"average", state->Average()},
               {"isStaidly", state->IsStaidly()},
               {"isFaceUp", state->IsFaceUp()},
               {"isFaceDown", state->IsFaceDown()},
               {"staidlyTime", state->StaidlyTime()},
               {"acceleration", {a.x, a.y, a.z}}});
}

// The page's first-run check of the sensor's sign: +1 when this browser reports a phone
// lying face up as z = +9.8 m/s², -1 for -9.8.
EMSCRIPTEN_KEEPALIVE void tovenra_set_face_up_sign(int sign) {
  if (gPlatform) gPlatform->SetFaceUpSign(sign);
}

// Motion refused or absent: the on-screen buttons stand in for the sensor from now on.
EMSCRIPTEN_KEEPALIVE void tovenra_use_motion_buttons() {
  if (gPlatform) gPlatform->UseMotionButtons();
}

// The on-screen buttons: shake held, turn over pressed since the last call.
EMSCRIPTEN_KEEPALIVE void tovenra_press_motion_buttons(int shakeHeld, int turnOverPressed) {
  if (gPlatform) gPlatform->PressMotionButtons(shakeHeld != 0, turnOverPressed != 0);
}

// Off while the start overlay checks the sensor, so drawing the title behind it does not
// hold up the readings; on again when play begins. The game runs on either way.
EMSCRIPTEN_KEEPALIVE void tovenra_set_drawing(int drawing) {
  if (tov::Runtime::Exists()) tov::Runtime::Current().SetDrawing(drawing != 0);
}

}  // extern "C"

int main() {
  // Lives for the page: frames go on after main() returns.
  gPlatform = new tov::WebPlatform();
  tov::RunSettings settings;
  settings.assetDir = "/assets";  // packed into tovenra.data by --preload-file
  if (const std::string scene = gPlatform->SceneFromAddress(); !scene.empty()) settings.firstScene = scene;
  int status = tov::RunGame(*gPlatform, settings);
  // A scene the address names that is missing or damaged: the title, with a word on why,
  // rather than a blank page.
  if (status != 0 && settings.firstScene != "Title") {
    gPlatform->ShowSceneMissing(settings.firstScene);
    settings.firstScene = "Title";
    status = tov::RunGame(*gPlatform, settings);
  }
  if (status != 0) gPlatform->ShowSceneMissing("");
  return status;
}
