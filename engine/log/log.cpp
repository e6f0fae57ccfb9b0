/*
 * Appends each line to one process-wide queue and, with capture off, also prints it to stderr with
 * its level's prefix.
 */
#include "engine/log/log.h"

#include <cstdio>

namespace tov {
namespace {

struct LogState {
  std::deque<std::string> lines;
  bool capture = false;
};

LogState& State() {
  // Built on first use, so a static object's constructor in another file can already log.
  static LogState state;
  return state;
}

const char* Prefix(Log::Level level) {
  switch (level) {
    case Log::Level::Info:
      return "";
    case Log::Level::Warning:
      return "warning: ";
    case Log::Level::Error:
      return "error: ";
  }
  return "";
}

}  // namespace

void Log::Write(Level level, std::string_view text) {
  LogState& state = State();
  if (state.lines.size() == cMaxKeptLines) state.lines.pop_front();
  state.lines.emplace_back(text);
  if (!state.capture) {
    // The precision bounds the print, as a string_view need not end in a null.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  }
}

const std::deque<std::string>& Log::Lines() { return State().lines; }

void Log::Clear() { State().lines.clear(); }

void Log::SetCapture(bool capture) { State().capture = capture; }

}  // namespace tov
