// The pages of a print job that Wine's PostScript driver wrote, read back as glyphs at their
// places: the driver names each glyph by its index in the font, so the text is read back through
// the font's character map (FreeType, the font found by fontconfig), and checked against a
// report's words on the page's grid.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/pdf_words.h"

namespace roof_test {

// A glyph drawn on a page: where its baseline starts, in points from the page's top left, and its
// index in the font.
struct PsGlyph {
  double x, y;
  unsigned glyph;
};
using PsPage = std::vector<PsGlyph>;

// The pages of the PostScript job `ps`; "" in `error` or why it could not be read, also when a
// glyph stands where the one before it ended instead of at a place of its own.
std::vector<PsPage> read_ps_pages(const std::string& ps, std::string& error);

// The glyph indexes of a font of this machine, by character.
class FontGlyphs {
 public:
  // The font of `family`; error() says why not when it is not installed.
  explicit FontGlyphs(const std::string& family);
  ~FontGlyphs();
  FontGlyphs(const FontGlyphs&) = delete;
  FontGlyphs& operator=(const FontGlyphs&) = delete;

  const std::string& error() const { return error_; }
  unsigned glyph(char32_t character) const;  // 0 for a character the font lacks

 private:
  void* library_ = nullptr;
  void* face_ = nullptr;
  std::string error_;
};

// True when the page holds exactly the characters of these words, each glyph the font's for its
// character, at its column and on its line of the page's grid.
::testing::AssertionResult ps_page_shows(const PsPage& page, const std::vector<GridWord>& expected,
                                         const FontGlyphs& font);

}  // namespace roof_test
