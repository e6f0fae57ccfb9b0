// Runs several materials over an image, one after another: every pass of each material in
// turn, each pass reading the previous one's output. Every pass draws into a fresh pool
// temporary and the one it read goes back at once, so at most two are held and every
// one is released before the call returns; the chain costs two copies plus one draw per
// pass.
#pragma once

#include <span>

namespace tov {

class Material;
class RenderTexture;

// Every element must be set (asserts).
void ApplyMaterialChain(const RenderTexture& source, RenderTexture& destination, std::span<Material* const> materials);

}  // namespace tov
