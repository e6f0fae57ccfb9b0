// What an image effect does when the scene left out something a step needs (a material,
// a texture, an element of an array): it names what is missing in the log, once for as
// long as the same thing stays missing, and the image passes through unchanged.
#pragma once

#include <string>

namespace tov {

class Component;
class RenderTexture;

class MissingInput {
 public:
  // Logs `what` (with the component's object and type) unless it was the last thing
  // reported, then copies `source` into `destination`.
  void PassThrough(const Component& effect, const std::string& what, const RenderTexture& source,
                   RenderTexture& destination);
  // Everything is there again: a later gap is reported anew.
  void Clear() { reported_.clear(); }

 private:
  std::string reported_;
};

}  // namespace tov
