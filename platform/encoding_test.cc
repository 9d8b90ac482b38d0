// The conversions at the console and printer boundary. Plain literals are Shift JIS (the tests are
// compiled like the programs), u8 literals are UTF-8.
#include "platform/encoding.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

std::string utf8(const char8_t* text) {
  return reinterpret_cast<const char*>(text);
}

// The tests run with the console in utf-8 mode, selected once for the suite.
class Conversion : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("ROOF_ENCODING", "utf-8", 1);
    unsetenv("ROOF_PRINTER_ENCODING");
    ASSERT_EQ(select_encodings(), "");
  }
};

TEST_F(Conversion, ShiftJisToUtf8) {
  const std::pair<std::string, std::string> cases[] = {
      // The control bytes of the screen and the printer pass unchanged.
      {"\x1b[2J\r\n\f\b \r", "\x1b[2J\r\n\f\b \r"},
      {"  3 .. 円　錐屋根 (完全円錐)  ", utf8(u8"  3 .. 円　錐屋根 (完全円錐)  ")},
      // Half-width katakana are single Shift JIS bytes.
      {"\xb1\xb0\xc1", utf8(u8"ｱｰﾁ")},
      {"｢円錐屋根の面積計算｣（完全円錐形）", utf8(u8"｢円錐屋根の面積計算｣（完全円錐形）")},
      {"\\~", "\\~"},
      // Bytes that are not Shift JIS, alone or as a broken pair before a line end.
      {"a\x80"
       "b\xa0\xfd",
       utf8(u8"a\uFFFDb\uFFFD\uFFFD")},
      {"\x82\r\n", utf8(u8"\uFFFD\r\n")},
      {std::string("\0x", 2), std::string("\0x", 2)},
  };
  for (const auto& [sjis, expected] : cases) EXPECT_EQ(utf8_of(sjis), expected) << sjis;
}

// Wherever the stream is cut into pieces, even inside a double-byte character, the result is the
// same as for the whole.
TEST_F(Conversion, DoubleByteCharacterSplitBetweenPieces) {
  const std::string sjis = "あｱ円\x1b[2J\r\n 斜  長:  3231.099\f";
  const std::string whole = utf8_of(sjis);
  ASSERT_EQ(whole, utf8(u8"あｱ円\x1b[2J\r\n 斜  長:  3231.099\f"));
  for (std::size_t cut = 0; cut <= sjis.size(); ++cut) {
    std::string out;
    ShiftJisToUtf8 converter;
    converter.convert(sjis.substr(0, cut), out);
    converter.convert(sjis.substr(cut), out);
    converter.finish(out);
    EXPECT_EQ(out, whole) << "cut after byte " << cut;
  }
}

TEST_F(Conversion, LeadByteHeldUntilTheNextPieceOrTheEnd) {
  std::string out;
  ShiftJisToUtf8 converter;
  converter.convert("x\x82", out);
  EXPECT_EQ(out, "x");  // nothing of the character is written before its second byte
  converter.convert("\xa0", out);
  EXPECT_EQ(out, utf8(u8"xあ"));
  converter.convert("\x82", out);
  converter.finish(out);  // the second byte never comes
  EXPECT_EQ(out, utf8(u8"xあ\uFFFD"));
}

struct Typed {
  std::string typed;
  std::string sjis;
};

void PrintTo(const Typed& t, std::ostream* os) {
  *os << ::testing::PrintToString(t.typed);
}

class TypedLine : public Conversion, public ::testing::WithParamInterface<Typed> {};

TEST_P(TypedLine, BecomesShiftJis) {
  ConvertedLine line = typed_to_sjis(GetParam().typed, 130);
  EXPECT_EQ(line.sjis, GetParam().sjis);
  EXPECT_EQ(line.typed_kept, GetParam().typed.size());
}

INSTANTIATE_TEST_SUITE_P(Characters, TypedLine,
                         testing::Values(Typed{"1200", "1200"}, Typed{"", ""},
                                         Typed{utf8(u8"１２"), "１２"},
                                         Typed{utf8(u8"1200　"), "1200　"},
                                         Typed{utf8(u8"ｱ"), "\xb1"},
                                         Typed{utf8(u8"echo あｱ"), "echo あｱ"}, Typed{"\\~", "\\~"},
                                         Typed{std::string("\0"
                                                           "1",
                                                           2),
                                               std::string("\0"
                                                           "1",
                                                           2)}));

// Never a crash and never a digit, blank or comma: each stands for a byte outside every syntax.
INSTANTIATE_TEST_SUITE_P(
    NotShiftJis, TypedLine,
    testing::Values(Typed{"\xff", "?"},
                    Typed{"1\xff"
                          "2",
                          "1?2"},
                    Typed{"\xe3\x81", "??"},
                    Typed{"\xe3\x81"
                          "5",
                          "??5"},
                    Typed{"\x81\x82", "??"}, Typed{"\xc0\xaf", "??"},
                    Typed{"\xf8\x88\x80\x80\x80", "?????"},
                    // Well formed, but no character: a surrogate, an overlong form.
                    Typed{"\xed\xa0\x80", "?"}, Typed{"\xe0\x80\xb1", "?"},
                    // Characters that Shift JIS cannot hold.
                    Typed{utf8(u8"1€"), "1?"}, Typed{utf8(u8"😀9"), "?9"},
                    Typed{utf8(u8"한"), "?"}));

TEST_F(Conversion, CutToTheBufferInShiftJisBytes) {
  // Nine bytes hold four full-width digits and the lead byte of the fifth, as on a Shift JIS
  // console; the typed line keeps the four whole characters.
  ConvertedLine line = typed_to_sjis(utf8(u8"１２３４５"), 9);
  EXPECT_EQ(line.sjis, std::string("１２３４") + "\x82");
  EXPECT_EQ(line.typed_kept, utf8(u8"１２３４").size());
  // Half-width katakana take one byte of the buffer each.
  line = typed_to_sjis(utf8(u8"ｱｲｳｴｵｶｷｸｹｺ"), 9);
  EXPECT_EQ(line.sjis, "ｱｲｳｴｵｶｷｸｹ");
  EXPECT_EQ(line.typed_kept, 27u);
  line = typed_to_sjis("1234567890", 9);
  EXPECT_EQ(line.sjis, "123456789");
  EXPECT_EQ(line.typed_kept, 9u);
}

struct Setting {
  std::vector<std::pair<const char*, const char*>> env;  // nullptr: unset
  Encoding console, printer;
  std::string message;
};

void PrintTo(const Setting& s, std::ostream* os) {
  for (const auto& [name, value] : s.env) *os << name << '=' << (value ? value : "(unset)") << ' ';
}

class Settings : public ::testing::TestWithParam<Setting> {};

TEST_P(Settings, ChooseTheEncodings) {
  for (const char* name :
       {"ROOF_ENCODING", "ROOF_PRINTER_ENCODING", "LC_ALL", "LC_CTYPE", "LANG"}) {
    unsetenv(name);
  }
  for (const auto& [name, value] : GetParam().env) {
    if (value != nullptr) setenv(name, value, 1);
  }
  EXPECT_EQ(select_encodings(), GetParam().message);
  if (GetParam().message.empty()) {
    EXPECT_EQ(console_encoding(), GetParam().console);
    EXPECT_EQ(printer_encoding(), GetParam().printer);
  }
}

constexpr Encoding S = Encoding::sjis, U = Encoding::utf8;

INSTANTIATE_TEST_SUITE_P(
    Values, Settings,
    testing::Values(
        Setting{{{"ROOF_ENCODING", "sjis"}, {"LANG", "C.UTF-8"}}, S, S, ""},
        Setting{{{"ROOF_ENCODING", "utf-8"}, {"LANG", "C"}}, U, U, ""},
        Setting{{{"ROOF_ENCODING", "utf-8"}, {"ROOF_PRINTER_ENCODING", "sjis"}}, U, S, ""},
        Setting{{{"ROOF_ENCODING", "sjis"}, {"ROOF_PRINTER_ENCODING", "utf-8"}}, S, U, ""},
        Setting{{{"ROOF_PRINTER_ENCODING", ""}, {"ROOF_ENCODING", "utf-8"}}, U, U, ""}));

// Unset (or empty), the console follows the locale's character set.
INSTANTIATE_TEST_SUITE_P(
    Locale, Settings,
    testing::Values(Setting{{{"LANG", "C.UTF-8"}}, U, U, ""}, Setting{{{"LANG", "C"}}, S, S, ""},
                    Setting{{}, S, S, ""},
                    Setting{{{"ROOF_ENCODING", ""}, {"LANG", "C.UTF-8"}}, U, U, ""},
                    Setting{{{"LC_ALL", "C.UTF-8"}, {"LANG", "C"}}, U, U, ""},
                    Setting{{{"LC_ALL", "C"}, {"LANG", "C.UTF-8"}}, S, S, ""},
                    Setting{{{"LC_CTYPE", "C.UTF-8"}}, U, U, ""},
                    Setting{{{"LANG", "C.UTF-8"}, {"ROOF_PRINTER_ENCODING", "sjis"}}, U, S, ""},
                    // Named but not installed here: the name tells the character set.
                    Setting{{{"LANG", "ja_JP.UTF-8"}}, U, U, ""},
                    Setting{{{"LANG", "ja_JP.utf8@roof"}}, U, U, ""},
                    Setting{{{"LANG", "ja_JP.SJIS"}}, S, S, ""},
                    Setting{{{"LANG", "ja_JP"}}, S, S, ""}));

INSTANTIATE_TEST_SUITE_P(
    Refused, Settings,
    testing::Values(
        Setting{{{"ROOF_ENCODING", "UTF-8"}},
                S,
                S,
                "ROOF_ENCODING=\"UTF-8\" is not an accepted value: use sjis or utf-8"},
        Setting{{{"ROOF_ENCODING", "shift_jis"}, {"LANG", "C.UTF-8"}},
                S,
                S,
                "ROOF_ENCODING=\"shift_jis\" is not an accepted value: use sjis or utf-8"},
        Setting{{{"ROOF_ENCODING", "sjis"}, {"ROOF_PRINTER_ENCODING", "utf8"}},
                S,
                S,
                "ROOF_PRINTER_ENCODING=\"utf8\" is not an accepted value: use sjis or utf-8"}));

}  // namespace
}  // namespace platform
