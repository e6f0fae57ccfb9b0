// The words of the desktop's input hint, in English and Japanese. They live in their own
// file so that the font cutter (tools/CMakeLists.txt) keeps the kanji they use.
#pragma once

#include <string>
#include <string_view>

#include "engine/platform/system_language.h"

namespace tov::input_hint {

// What the keys and the mouse do while they stand in for a phone's motion.
inline constexpr std::string_view cKeysEn =
    "Space / G: shake hard / gently    F: turn over\n"
    "Fast mouse drag: shake    H: hide these keys";
inline constexpr std::string_view cKeysJa =
    "Space / G：強くふる / やさしくふる　F：ひっくり返す\n"
    "マウスをすばやくドラッグ：ふる　H：この表示を消す";

// The hint while a device's motion sensor moves the game.
inline std::string Device(const std::string& name, SystemLanguage language) {
  if (language == SystemLanguage::Japanese) return "「" + name + "」の動きセンサーで操作中\nH：この表示を消す";
  return "Motion from \"" + name + "\"\nH: hide this";
}

}  // namespace tov::input_hint
