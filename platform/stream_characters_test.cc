// The characters of a printer stream in both encodings: widths, control bytes, broken bytes.
#include "platform/stream_characters.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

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

// A stand-in for a font's widths: a character above U+2FFF takes two columns, any other one.
int test_columns(char32_t c) {
  return c > 0x2FFF ? 2 : 1;
}

// The tests are compiled to Shift JIS: a plain literal holds Shift JIS bytes, a u8 literal UTF-8.
const Case kCases[] = {
    {"sjis_widths_are_bytes",
     "A円ｱ（",
     Encoding::sjis,
     {ch(u8"A", 1), ch(u8"円", 2), ch(u8"ｱ", 1), ch(u8"（", 2)}},
    {"utf8_widths_are_the_readers",
     utf8(u8"A円é😀"),
     Encoding::utf8,
     {ch(u8"A", 1), ch(u8"円", 2), ch(u8"é", 1), ch(u8"😀", 2)}},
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
    // Forms that no UTF-8 writer makes: overlong, a surrogate, beyond U+10FFFF; each byte U+FFFD.
    {"utf8_ill_formed", "\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80", Encoding::utf8,
     std::vector<StreamCharacter>(9, ch(u8"\uFFFD", 1))},
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class StreamCharacters : public testing::TestWithParam<Case> {};

TEST_P(StreamCharacters, SplitsTheStream) {
  EXPECT_EQ(stream_characters(GetParam().bytes, GetParam().encoding, test_columns),
            GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StreamCharacters, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
