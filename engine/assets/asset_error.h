// A missing, unreadable or corrupt asset file; the message names the file and the problem.
#pragma once

#include <stdexcept>

namespace tov {

class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tov
