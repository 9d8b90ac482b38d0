// The pieces of texts that the short search looks up: every character and pair of one text, folded
// as SQLite folds, once each.
#include "estimate/search_grams.h"

#include <gtest/gtest.h>

namespace roof::estimate {
namespace {

TEST(SearchGrams, EachCharacterAndPairOfEachTextOnce) {
  struct Case {
    std::vector<std::string_view> texts;
    std::vector<std::string> grams;
  };
  const Case cases[] = {
      {{}, {}},
      {{""}, {}},
      {{"邸"}, {"邸"}},
      // A pair of one text, never one across two texts; a character held twice is listed once.
      {{"山田", "田中"}, {"中", "山", "山田", "田", "田中"}},
      {{"浜浜浜"}, {"浜", "浜浜"}},
      // ASCII letters folded, as lower() folds them; other letters as they are.
      {{"No.1"}, {".", ".1", "1", "n", "no", "o", "o."}},
      {{"ÄÖ"}, {"Ä", "ÄÖ", "Ö"}},
      // Characters of four bytes, and a space between words.
      {{"😀 x"}, {" ", " x", "x", "😀", "😀 "}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> expected = c.grams;
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> grams = grams_of(c.texts);
    std::sort(grams.begin(), grams.end());
    EXPECT_EQ(grams, expected) << (c.texts.empty() ? "(none)" : c.texts[0]);
  }
  EXPECT_EQ(folded("ABC xyz Ä"), "abc xyz Ä");
}

}  // namespace
}  // namespace roof::estimate
