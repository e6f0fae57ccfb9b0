// Runs several materials over an image, one after another: every pass of each material in
// turn, each pass reading the previous one's output. The first pass reads the source and
// the last writes the destination; passes between draw into pool temporaries, each given
// back as soon as the next pass has read it, so at most two are held and every one is
// released before the call returns. The chain costs one draw per pass (a copy when no
// material has a pass).
#pragma once

#include <span>

namespace tov {

class Material;
class RenderTexture;

// The passes of every material together. Every element must be set (asserts).
int ChainPassCount(std::span<Material* const> materials);
// Every element must be set (asserts).
void ApplyMaterialChain(const RenderTexture& source, RenderTexture& destination, std::span<Material* const> materials);

}  // namespace tov
