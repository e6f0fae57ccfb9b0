// The error for a lookup by key that finds nothing: a clip name the sound manager does not
// know, or a handle that is not one of its SE channels'. Derived from std::out_of_range,
// so callers that catch lookup failures in general catch it too.
#pragma once

#include <stdexcept>

namespace tov {

class KeyNotFoundError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

}  // namespace tov
