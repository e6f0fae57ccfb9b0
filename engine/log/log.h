// The debug log: every line the game or the runtime reports, kept in order.
//
// Lines are printed on stderr as they are written unless capture is on (tests turn it on
// to read lines back without noise). The kept lines feed the automation dump; the oldest
// are dropped past cMaxKeptLines so that a long soak cannot grow memory without bound.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace tov {

class Log {
 public:
  enum class Level { Info, Warning, Error };

  static constexpr std::size_t cMaxKeptLines = 10000;

  // Writes one line. `text` is kept exactly as given; the level only decides the stderr prefix.
  static void Write(Level level, std::string_view text);
  static void Info(std::string_view text) { Write(Level::Info, text); }
  static void Warning(std::string_view text) { Write(Level::Warning, text); }
  static void Error(std::string_view text) { Write(Level::Error, text); }

  // The kept lines, oldest first.
  static const std::deque<std::string>& Lines();
  static void Clear();

  // With capture on, lines are only kept, not printed.
  static void SetCapture(bool capture);
};

}  // namespace tov
