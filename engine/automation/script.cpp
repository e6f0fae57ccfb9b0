/*
 * Turns an automation script into a list of commands, one per line, each tied to a frame number.
 * Loading reads the file and hands its text to the parser, which strips comments, splits the line
 * into words and checks them strictly. The first bad line throws a ScriptError with name and line
 * number, so no partial script is returned. Commands stay in file order; frame numbers are not
 * sorted or compared.
 */
#include "engine/automation/script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/io/checked_file.h"

namespace tov {
namespace {

[[noreturn]] void Fail(const std::string& name, int line, const std::string& problem) {
  throw ScriptError(name + ":" + std::to_string(line) + ": " + problem);
}

}  // namespace

Script Script::Parse(std::string_view text, const std::string& name) {
  Script script;
  std::istringstream lines{std::string(text)};
  std::string raw;
  int lineNo = 0;
  while (std::getline(lines, raw)) {
    ++lineNo;
    // Must precede the control character check, which would otherwise refuse every line of a file
    // with CRLF endings.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    if (std::any_of(raw.begin(), raw.end(), [](unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7f; }))
      Fail(name, lineNo, "the line holds a control character");
    // A comment starts at a '#' that begins a word.
    for (std::size_t at = raw.find('#'); at != std::string::npos; at = raw.find('#', at + 1)) {
      if (at == 0 || raw[at - 1] == ' ' || raw[at - 1] == '\t') {
        raw.resize(at);
        break;
      }
    }
    std::istringstream words(raw);
    std::string first;
    // Blank and comment-only lines are skipped but still counted, so reported numbers match the
    // file.
    if (!(words >> first)) continue;
    ScriptCommand command;
    command.line = lineNo;
    std::size_t used = 0;
    long long frame = 0;
    try {
      frame = std::stoll(first, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    // The number must use up the whole word: "12x" stops after 2 of 3 characters and fails. A
    // failed conversion sets used to 0, which no word's length equals, so it ends here too.
    if (used != first.size() || frame < 0 || frame > cMaxScriptFrame)
      Fail(name, lineNo,
           "a line must start with a frame number from 0 to " + std::to_string(cMaxScriptFrame) + ", not \"" + first +
               "\"");
    command.frame = frame;
    std::string verb;
    if (!(words >> verb))
      Fail(name, lineNo, "a command must follow the frame number (accel, click, tap, dump or screenshot)");
    if (verb == "accel") {
      command.kind = ScriptCommand::Kind::Accel;
      for (int i = 0; i < 3; ++i) {
        std::string number;
        if (!(words >> number)) Fail(name, lineNo, "accel needs three numbers: x y z");
        try {
          command.acceleration[i] = std::stof(number, &used);
        } catch (const std::exception&) {
          used = 0;
        }
        // stof accepts "nan" and "inf", hence the separate finite test.
        if (used != number.size() || !std::isfinite(command.acceleration[i]))
          Fail(name, lineNo, "accel: \"" + number + "\" is not a finite number");
      }
    } else if (verb == "tap") {
      command.kind = ScriptCommand::Kind::Tap;
      for (int i = 0; i < 2; ++i) {
        std::string number;
        if (!(words >> number)) Fail(name, lineNo, "tap needs two numbers: x y (pixels from the top left)");
        try {
          command.point[i] = std::stof(number, &used);
        } catch (const std::exception&) {
          used = 0;
        }
        if (used != number.size() || !std::isfinite(command.point[i]))
          Fail(name, lineNo, "tap: \"" + number + "\" is not a finite number");
      }
    } else if (verb == "click" || verb == "click!" || verb == "dump" || verb == "screenshot") {
      // "click!" is the same kind as "click" and differs only in this flag.
      command.required = verb == "click!";
      command.kind = command.required || verb == "click" ? ScriptCommand::Kind::Click
                     : verb == "dump"                    ? ScriptCommand::Kind::Dump
                                                         : ScriptCommand::Kind::Screenshot;
      // The argument is a single word; a path containing a space fails the check for extra words
      // below.
      if (!(words >> command.argument)) Fail(name, lineNo, verb + " needs an argument");
    } else {
      Fail(name, lineNo, "unknown command \"" + verb + "\" (accel, click, click!, tap, dump or screenshot)");
    }
    std::string extra;
    if (words >> extra) Fail(name, lineNo, "unexpected \"" + extra + "\" at the end of the line");
    script.commands.push_back(std::move(command));
  }
  return script;
}

Script Script::Load(const std::filesystem::path& file) {
  std::string text;
  try {
    text = ReadCheckedFile(file, FileKind::Script);
  } catch (const FileReadError& e) {
    // Rethrown so that callers meet one exception type for unreadable and malformed scripts alike.
    throw ScriptError(e.what());
  }
  return Parse(text, file.string());
}

}  // namespace tov
