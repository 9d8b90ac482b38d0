// The characters of a printer stream in both encodings: widths, control bytes, broken bytes.
#include "pdf_filter/stream_characters.h"

#include <gtest/gtest.h>

namespace pdf_filter {
namespace {

using platform::Encoding;

std::string utf8(const char8_t* text) {
  return reinterpret_cast<const char*>(text);
}

StreamCharacter ch(const char8_t* text, int columns) {
  return {0, utf8(text), columns};
}

StreamCharacter control(char byte) {
  return {byte, "", 0};
}

struct Case {
  const char* name;
  std::string bytes;
  Encoding encoding;
  std::vector<StreamCharacter> expected;
};

// The tests are compiled to Shift JIS: a plain literal holds Shift JIS bytes, a u8 literal UTF-8.
const Case kCases[] = {
    {"sjis_widths_are_bytes",
     "A円ｱ（",
     Encoding::sjis,
     {ch(u8"A", 1), ch(u8"円", 2), ch(u8"ｱ", 1), ch(u8"（", 2)}},
    {"utf8_widths_are_east_asian",
     utf8(u8"A円ｱ（×"),
     Encoding::utf8,
     {ch(u8"A", 1), ch(u8"円", 2), ch(u8"ｱ", 1), ch(u8"（", 2), ch(u8"×", 2)}},
    {"controls_pass_in_sjis",
     "\r\n\f\b \t\x1b",
     Encoding::sjis,
     {control('\r'), control('\n'), control('\f'), control('\b'), ch(u8" ", 1), control('\t'),
      control('\x1b')}},
    {"controls_pass_in_utf8",
     "a\r\n\x7f",
     Encoding::utf8,
     {ch(u8"a", 1), control('\r'), control('\n'), control('\x7f')}},
    // A lead byte before a control byte or at the end is no character; the control byte still acts.
    {"sjis_stray_lead_byte",
     "\x89\r\x89",
     Encoding::sjis,
     {ch(u8"\uFFFD", 1), control('\r'), ch(u8"\uFFFD", 1)}},
    {"utf8_broken_sequence",
     "\xE5\x86\n\xFF",
     Encoding::utf8,
     {ch(u8"\uFFFD", 1), ch(u8"\uFFFD", 1), control('\n'), ch(u8"\uFFFD", 1)}},
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class StreamCharacters : public testing::TestWithParam<Case> {};

TEST_P(StreamCharacters, SplitsTheStream) {
  EXPECT_EQ(stream_characters(GetParam().bytes, GetParam().encoding), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StreamCharacters, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pdf_filter
