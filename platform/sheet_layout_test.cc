// The sheets that a printer stream fills: line ends, lone CR, BS, FF, HT, wrapping, overprinting.
#include "platform/sheet_layout.h"

#include <gtest/gtest.h>

namespace platform {

// Shows a sheet in a failed expectation as its words.
void PrintTo(const Sheet& sheet, std::ostream* os) {
  for (const Word& w : sheet.words)
    *os << "(" << w.line << "," << w.column << ",\"" << w.text << "\")";
}

namespace {

// A small grid, so that the line's end and the last line are near.
constexpr GridSize kSmall = {10, 3};

// A stand-in for a font's widths: a character above U+2FFF takes two columns, any other one.
int test_columns(char32_t c) {
  return c > 0x2FFF ? 2 : 1;
}

std::vector<Sheet> sheets_of(const std::string& utf8_stream, GridSize grid) {
  return lay_out_sheets(stream_characters(utf8_stream, Encoding::utf8, test_columns), grid);
}

// The sheets with each word's place and text alone: the cases below say where words land.
std::vector<Sheet> placed(std::vector<Sheet> sheets) {
  for (Sheet& sheet : sheets) {
    for (Word& word : sheet.words) word.widths.clear();
  }
  return sheets;
}

std::string utf8(const char8_t* text) {
  return reinterpret_cast<const char*>(text);
}

struct Case {
  const char* name;
  std::string stream;  // UTF-8
  std::vector<Sheet> expected;
};

const Case kCases[] = {
    // A report as the programs end it: the page eject, then BS SP CR and the last line end.
    {"report_page_eject_starts_no_sheet",
     "\r\n ab cd\r\n e\r\n\f\b \r\r\n",
     {{{{1, 1, "ab"}, {1, 4, "cd"}, {2, 1, "e"}}}}},
    // As on paper, the line end after the first page eject moves the head down the next sheet.
    {"each_report_its_sheet",
     "\r\n x\r\n\f\b \r\r\n\r\n y\r\n\f\b \r\r\n",
     {{{{1, 1, "x"}}}, {{{2, 1, "y"}}}}},
    {"page_ejects_without_text_give_no_blank_sheet",
     "a\f\f \r\n\fb",
     {{{{0, 0, "a"}}}, {{{0, 0, "b"}}}}},
    {"nothing_visible_is_one_empty_sheet", "\r\n  \f\r\n", {Sheet{}}},
    {"lone_lf_starts_the_next_line", "ab\ncd", {{{{0, 0, "ab"}, {1, 0, "cd"}}}}},
    // A lone CR goes back to the start of the line: blanks move on, text overprints.
    {"lone_cr_fills_blank_columns", "ab\r   cd", {{{{0, 0, "ab"}, {0, 3, "cd"}}}}},
    {"lone_cr_overprints", "abc\rx_", {{{{0, 0, "abc"}, {0, 0, "x_"}}}}},
    {"backspace_overstrikes", "ab\b_", {{{{0, 0, "ab"}, {0, 1, "_"}}}}},
    {"backspace_stops_at_the_first_column", "\b\bx", {{{{0, 0, "x"}}}}},
    {"backspace_into_a_full_width_character",
     utf8(u8"円\bx"),
     {{{{0, 0, utf8(u8"円")}, {0, 1, "x"}}}}},
    {"full_width_takes_two_columns", utf8(u8"円a b"), {{{{0, 0, utf8(u8"円a")}, {0, 4, "b"}}}}},
    {"full_width_blank_moves_on", utf8(u8"a\u3000b"), {{{{0, 0, "a"}, {0, 3, "b"}}}}},
    {"tab_goes_to_the_next_stop", "a\tb", {{{{0, 0, "a"}, {0, 8, "b"}}}}},
    {"other_controls_print_nothing",
     "a\x07\x1b"
     "b",
     {{{{0, 0, "ab"}}}}},
    {"long_line_goes_on_below", "0123456789ab", {{{{0, 0, "0123456789"}, {1, 0, "ab"}}}}},
    {"full_width_at_the_last_column_goes_on_below",
     utf8(u8"012345678円"),
     {{{{0, 0, "012345678"}, {1, 0, utf8(u8"円")}}}}},
    {"line_below_the_last_starts_a_sheet",
     "a\nb\nc\nd",
     {{{{0, 0, "a"}, {1, 0, "b"}, {2, 0, "c"}}}, {{{0, 0, "d"}}}}},
    {"line_ends_below_the_last_start_no_sheet",
     "a\nb\nc\n\n\n",
     {{{{0, 0, "a"}, {1, 0, "b"}, {2, 0, "c"}}}}},
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class SheetLayout : public testing::TestWithParam<Case> {};

TEST_P(SheetLayout, PlacesEveryCharacter) {
  EXPECT_EQ(placed(sheets_of(GetParam().stream, kSmall)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SheetLayout, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A drawing puts each character of a word on its own column: the word knows every character's
// width, overprinted ones and those after a full-width blank included.
TEST(SheetLayout, WordsKnowEachCharactersColumns) {
  std::vector<Sheet> sheets = sheets_of(utf8(u8"円a\u3000x円\rb円"), kSmall);
  ASSERT_EQ(sheets.size(), 1u);
  const std::vector<Word> expected = {
      {0, 0, utf8(u8"円a"), {2, 1}},
      {0, 5, utf8(u8"x円"), {1, 2}},
      {0, 0, utf8(u8"b円"), {1, 2}},
  };
  EXPECT_EQ(sheets[0].words, expected);
}

}  // namespace
}  // namespace platform
