/*
 * Finds the offending bracket in one pass with a counter instead of recursion, so the depth of the
 * text costs no stack.
 */
#include "engine/io/json_nesting.h"

namespace tov {

std::size_t LineOfTooDeepNesting(std::string_view text, int maxDepth) {
  int depth = 0;
  std::size_t line = 1;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') ++line;
    if (inString) {
      if (c == '\\') {
        ++i;  // an escaped character, perhaps a quote
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return line;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Not below zero: a stray closer must not buy an extra level later.
      --depth;
    }
  }
  return 0;
}

}  // namespace tov
