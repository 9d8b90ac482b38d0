/*
 * Turns a PostScript job into lists of placed glyph indexes and compares one page with the words a
 * report should show. read_ps_pages scans the job line by line, carrying the scale, the glyph
 * names and the last place forward. FontGlyphs opens the installed font, so that expected
 * characters become indexes of the same kind. ps_page_shows then reduces both sides to cells of
 * line, column and glyph and compares them as multisets.
 */
#include "tests/ps_glyphs.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "platform/report_page.h"
#include "platform/stream_characters.h"

namespace roof_test {
namespace {

// A glyph's place on the grid, and the glyph.
using Cell = std::tuple<int, int, unsigned>;

}  // namespace

// Only the line shapes tested below count; other lines are passed over. A failure on a glyph drops
// the pages read so far, and `error` is written only on failure, so it must come in empty.
std::vector<PsPage> read_ps_pages(const std::string& ps, std::string& error) {
  std::vector<PsPage> pages;
  std::map<std::string, unsigned> glyphs;  // glyph name -> index, as the job defines them
  double scale = 0;                        // points per unit of the page
  double x = 0, y = 0;
  bool placed = false;  // a place was given since the last glyph
  std::istringstream lines(ps);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    if (w[0] == "%%Page:") {
      pages.emplace_back();
    } else if (w.size() == 7 && w[0] == "72" && w[2] == "div" && w[6] == "scale") {
      // With "72 600 div 72 600 div scale" the factor is 72 / 600 = 0.12, so a moveto to 1000
      // lands at 120 points.
      scale = 72 / std::stod(w[1]);
    } else if (w.size() == 3 && w[0][0] == '/' && w[2] == "def" &&
               w[1].find_first_not_of("0123456789") == std::string::npos) {
      // The digits-only test above keeps other three-word definitions away from stoul, which
      // throws on text that is no number.
      glyphs[w[0].substr(1)] = static_cast<unsigned>(std::stoul(w[1]));
    } else if (w.size() == 3 && w[2] == "moveto") {
      x = std::stod(w[0]) * scale, y = std::stod(w[1]) * scale;
      placed = true;
    } else if (w.size() == 2 && w[1] == "glyphshow" && w[0][0] == '/') {
      auto found = glyphs.find(w[0].substr(1));
      if (pages.empty() || found == glyphs.end() || scale == 0) {
        error = "a glyph outside a page or not defined: " + line;
        return {};
      }
      // A glyph drawn where the one before it ended stands where the font's advance put it, which
      // this reader does not know: the page places every glyph of its own.
      if (!placed) {
        error = "a glyph placed by the font's advance, not a place of its own: " + line;
        return {};
      }
      pages.back().push_back({x, y, found->second});
      // The place is used up, so the next glyph needs a moveto of its own.
      placed = false;
    }
  }
  if (pages.empty()) error = "no page in the job";
  return pages;
}

FontGlyphs::FontGlyphs(const std::string& family) {
  FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  // Fontconfig expects both substitutions on a pattern before it is matched.
  FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, wanted, &result);
  FcPatternDestroy(wanted);
  FcChar8* file = nullptr;
  FcChar8* got = nullptr;
  // FcFontMatch gives the nearest font when the family is missing, so the family it found must
  // equal the one asked for; otherwise the indexes would come from another font.
  if (match == nullptr || FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch ||
      FcPatternGetString(match, FC_FAMILY, 0, &got) != FcResultMatch ||
      family != reinterpret_cast<const char*>(got)) {
    error_ = "the font " + family + " is not installed (fonts-ipafont-gothic)";
  } else {
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0) {
      error_ = "FreeType cannot start";
    } else if (FT_New_Face(library, reinterpret_cast<const char*>(file), 0, &face) != 0) {
      error_ = std::string("FreeType cannot read ") + reinterpret_cast<const char*>(file);
      FT_Done_FreeType(library);
    } else {
      // Both are set together and only on success, so a null face_ means error_ holds the reason.
      library_ = library, face_ = face;
    }
  }
  // `file` points into the pattern, which therefore has to outlive FT_New_Face.
  if (match != nullptr) FcPatternDestroy(match);
}

FontGlyphs::~FontGlyphs() {
  // The face goes first, because FT_Done_FreeType also frees the faces still open in its library.
  if (face_ != nullptr) FT_Done_Face(static_cast<FT_Face>(face_));
  if (library_ != nullptr) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

unsigned FontGlyphs::glyph(char32_t character) const {
  return face_ == nullptr ? 0 : FT_Get_Char_Index(static_cast<FT_Face>(face_), character);
}

::testing::AssertionResult ps_page_shows(const PsPage& page, const std::vector<GridWord>& expected,
                                         const FontGlyphs& font) {
  // Multisets keep duplicates apart: a glyph drawn twice in one cell differs from one drawn once.
  std::multiset<Cell> want;
  std::map<Cell, std::string> text;  // the character of each expected cell, for the messages
  for (const GridWord& word : expected) {
    int column = word.column;
    for (const platform::StreamCharacter& c : platform::sjis_stream_characters(word.sjis)) {
      Cell cell{word.line, column, font.glyph(platform::utf8_scalar_of(c.utf8))};
      want.insert(cell);
      text[cell] = c.utf8;
      // A character moves the next one on by its own width: after one of two columns at column 4,
      // the next is expected at column 6.
      column += c.columns;
    }
  }
  std::multiset<Cell> got;
  for (const PsGlyph& g : page) {
    // Rounds to the nearest column and line; the test below then allows at most half a point
    // between the glyph and that grid place.
    int column = static_cast<int>(std::lround((g.x - platform::kMargin) / platform::kColumnPitch));
    int line = static_cast<int>(
        std::lround((g.y - platform::kMargin - platform::kFontSize) / platform::kLinePitch));
    if (std::abs(g.x - platform::column_x(column)) > 0.5 ||
        std::abs(g.y - platform::line_baseline(line)) > 0.5)
      return ::testing::AssertionFailure()
             << "glyph " << g.glyph << " at x " << g.x << ", y " << g.y << " is off the grid";
    got.insert({line, column, g.glyph});
  }
  for (const Cell& cell : want) {
    if (got.count(cell) < want.count(cell))
      return ::testing::AssertionFailure()
             << "\"" << text[cell] << "\" (glyph " << std::get<2>(cell) << ") missing at line "
             << std::get<0>(cell) << ", column " << std::get<1>(cell);
  }
  // Every expected cell has been found by now, so this finds only extras: a cell drawn twice but
  // expected once has counts 2 and 1.
  for (const Cell& cell : got) {
    if (want.count(cell) < got.count(cell))
      return ::testing::AssertionFailure()
             << "glyph " << std::get<2>(cell) << " at line " << std::get<0>(cell) << ", column "
             << std::get<1>(cell) << " is not in the report";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace roof_test
