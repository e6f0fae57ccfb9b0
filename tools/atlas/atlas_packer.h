// Atlas packer: trims part images drawn on one shared canvas and packs them into a single
// atlas image, keeping for each sprite the pivot that puts the canvas centre on the object's
// position, so every part drawn at the same origin lines up as it did on the canvas.
//
// The JSON it writes is the sprite atlas format of engine/render/sprite.h.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tov::atlas {

// 8-bit RGBA, rows top to bottom, not premultiplied.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
  std::uint8_t* At(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// Pixels, origin top left.
struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// The smallest rect holding every pixel with alpha above 0. A fully transparent image gives a
// 1x1 rect at its centre, so the sprite still exists and its pivot still means something.
Rect OpaqueBounds(const Image& image);

struct PackOptions {
  int padding = 2;     // transparent pixels between rects and along the image's edges
  int maxSide = 4096;  // neither side of the atlas exceeds this
};

// The atlas's height is a multiple of this, so its first six mipmap levels halve it exactly.
constexpr int cAtlasHeightStep = 64;

// Places rects of the given sizes (w, h of each; x, y ignored) without overlap, each at
// least `padding` from every other rect and from the edges. Returns the placed rects in input
// order. atlasWidth is the width of the smallest power-of-two size that fits; atlasHeight is
// cut to the rows the rects use and the padding below them, rounded up to cAtlasHeightStep
// (but never past that size's own height): empty rows would still be decoded, uploaded and
// mipmapped by every player's device.
// Throws std::runtime_error if nothing up to maxSide fits.
std::vector<Rect> Pack(const std::vector<Rect>& sizes, const PackOptions& options, int& atlasWidth, int& atlasHeight);

struct SourceSprite {
  std::string name;
  Image canvas;  // the whole shared canvas, every part the same size
};

struct PackedSprite {
  std::string name;
  Rect rect;           // in the atlas, origin top left
  float pivotX = 0.f;  // pixels from the rect's bottom-left corner
  float pivotY = 0.f;
};

struct Atlas {
  Image image;
  std::vector<PackedSprite> sprites;  // sorted by name
};

// Trims each canvas, packs the trimmed images and computes pivots for the canvas centre.
// Every canvas must have the same size (std::invalid_argument otherwise) and names must be
// unique (std::invalid_argument).
Atlas BuildAtlas(const std::vector<SourceSprite>& sources, const PackOptions& options);

// Fills the colour of fully transparent pixels next to opaque ones with their neighbours'
// colour, a few pixels deep, so filtering at a sprite's edge does not pull in black.
void BleedEdges(Image& image, int passes);

// {"image": imageFile, "pixelsPerUnit": ppu, "sprites": {name: {"rect": [...], "pivot": [...]}}}
nlohmann::json AtlasJson(const Atlas& atlas, const std::string& imageFile, float pixelsPerUnit);
// The same as text, one sprite a line so that a diff of two builds reads well.
std::string AtlasJsonText(const nlohmann::json& atlasJson);

}  // namespace tov::atlas
