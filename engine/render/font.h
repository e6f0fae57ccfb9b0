// The UI font. Glyphs are rasterised on first use as signed distance fields into one
// single-channel atlas, so labels of every size draw from one copy of each glyph and stay
// sharp when scaled. GL-free: the UI renderer uploads the atlas rows that changed.
//
// A character the font lacks (and any malformed text) shows the placeholder, a hollow box,
// never nothing; so does every character when the font file itself could not be read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tov {

class Font {
 public:
  static constexpr int cAtlasSize = 1024;      // pixels square
  static constexpr float cBasePixels = 40.0f;  // the line height (ascent - descent) fields are made at
  static constexpr int cPadding = 6;           // field pixels around each glyph
  static constexpr int cOversample = 4;        // glyphs are drawn this much finer than their field
  // Field value at a glyph's edge, and its change per pixel of distance (outside is lower).
  static constexpr float cOnEdge = 128.0f;
  static constexpr float cPerPixel = 128.0f / cPadding;

  // Metrics are in base pixels; y grows downwards from the pen on the baseline.
  struct Glyph {
    glm::vec2 offset{0.0f};  // the quad's top-left corner from the pen
    glm::vec2 size{0.0f};    // the quad (0 for blanks)
    glm::vec2 uv0{0.0f};     // atlas coordinates, top left of the quad
    glm::vec2 uv1{0.0f};
    float advance = 0.0f;
    int index = 0;  // the font's glyph index (0: none, the placeholder)
    bool placeholder = false;
  };

  // Reads an OpenType file with CFF outlines. On failure the font logs what went wrong,
  // naming the file, and serves the placeholder for every character.
  explicit Font(const std::filesystem::path& file);
  // The same from the file's bytes; `name` names them in messages.
  Font(std::vector<std::uint8_t> bytes, std::string name);
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font();

  bool Loaded() const { return info_ != nullptr; }
  // The glyph of `c`, rasterised into the atlas on the first call.
  const Glyph& Find(char32_t c);
  // Extra advance between two glyphs (base pixels).
  float Kerning(const Glyph& left, const Glyph& right) const;
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }  // negative
  float LineHeight() const { return ascent_ - descent_ + lineGap_; }

  // Single-channel atlas pixels, top row first, cAtlasSize square.
  const std::uint8_t* AtlasPixels() const { return atlas_.get(); }
  // Rows [DirtyTop, DirtyBottom) changed since ClearDirty (empty when equal).
  int DirtyTop() const { return dirtyTop_; }
  int DirtyBottom() const { return dirtyBottom_; }
  void ClearDirty() { dirtyTop_ = dirtyBottom_ = 0; }

 private:
  struct Info;
  bool Place(int width, int height, int& x, int& y);
  void Blit(const std::uint8_t* field, int width, int height, int x, int y);
  void MakePlaceholder();
  Glyph Rasterise(int index);

  std::string name_;
  std::vector<std::uint8_t> data_;
  int numGlyphs_ = 0;
  std::unique_ptr<Info> info_;

  Font(std::string name, bool);  // the metrics and placeholder of a font without glyphs
  void Open();                   // reads data_ into info_
  void SetUp();                  // metrics and the placeholder, from info_ or defaults
  float scale_ = 1.0f;           // font units to base pixels
  float ascent_ = 0.0f;
  float descent_ = 0.0f;
  float lineGap_ = 0.0f;
  std::unordered_map<char32_t, Glyph> glyphs_;
  Glyph placeholder_;
  bool fullReported_ = false;

  // Zeroed in one fill: a vector's element-wise start cost a browser 12 to 18 ms before the
  // first frame for the 4 MB atlas this was.
  std::unique_ptr<std::uint8_t[]> atlas_;
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  int dirtyTop_ = 0;
  int dirtyBottom_ = 0;
};

}  // namespace tov
