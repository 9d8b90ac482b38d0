// The code page 932 tables against the C library's iconv over the whole code space: the console
// conversions, which use only the tables, give for every Shift JIS byte and byte pair, and for
// every UTF-8 sequence, what the same conversions give with iconv.
#include <errno.h>
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdio>
#include <string>

#include "platform/encoding.h"

namespace platform {
namespace {

const iconv_t kNotOpen = reinterpret_cast<iconv_t>(-1);

std::string hex_bytes(const std::string& bytes) {
  std::string text;
  for (unsigned char b : bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X ", b);
    text += hex;
  }
  return text;
}

class Cp932AsTheCLibrary : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    to_utf8_ = iconv_open("UTF-8", "CP932");
    from_utf8_ = iconv_open("CP932", "UTF-8");
  }
  static void TearDownTestSuite() {
    if (to_utf8_ != kNotOpen) iconv_close(to_utf8_);
    if (from_utf8_ != kNotOpen) iconv_close(from_utf8_);
  }
  void SetUp() override {
    ASSERT_NE(to_utf8_, kNotOpen) << "the C library's iconv has no CP932";
    ASSERT_NE(from_utf8_, kNotOpen) << "the C library's iconv has no CP932";
  }

  // Shift JIS to UTF-8 with iconv: a byte that iconv refuses becomes U+FFFD and the next byte is
  // read afresh; a lead byte whose second byte never comes becomes U+FFFD.
  static std::string iconv_to_utf8(std::string in) {
    std::string utf8;
    iconv(to_utf8_, nullptr, nullptr, nullptr, nullptr);
    char* inp = in.data();
    std::size_t in_left = in.size();
    while (in_left > 0) {
      char out[64];
      char* outp = out;
      std::size_t out_left = sizeof out;
      std::size_t done = iconv(to_utf8_, &inp, &in_left, &outp, &out_left);
      utf8.append(out, static_cast<std::size_t>(outp - out));
      if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
      iconv(to_utf8_, nullptr, nullptr, nullptr, nullptr);
      utf8.append("\xEF\xBF\xBD");
      if (errno == EINVAL) break;
      ++inp;
      --in_left;
    }
    return utf8;
  }

  // One UTF-8 character to Shift JIS with iconv: its bytes, or '?' when iconv refuses it.
  static std::string iconv_to_sjis(std::string character) {
    iconv(from_utf8_, nullptr, nullptr, nullptr, nullptr);
    char out[16];
    char* inp = character.data();
    char* outp = out;
    std::size_t in_left = character.size(), out_left = sizeof out;
    if (iconv(from_utf8_, &inp, &in_left, &outp, &out_left) == static_cast<std::size_t>(-1))
      return std::string(1, kUnconvertible);
    return std::string(out, static_cast<std::size_t>(outp - out));
  }

  // Counts a difference, and reports the first few of them in full.
  void differs(const std::string& in, const std::string& tables, const std::string& c_library) {
    if (++differences_ <= 10) {
      ADD_FAILURE() << "input " << hex_bytes(in) << ": tables give " << hex_bytes(tables)
                    << ", iconv gives " << hex_bytes(c_library);
    }
  }

  static iconv_t to_utf8_;
  static iconv_t from_utf8_;
  int differences_ = 0;
};

iconv_t Cp932AsTheCLibrary::to_utf8_ = kNotOpen;
iconv_t Cp932AsTheCLibrary::from_utf8_ = kNotOpen;

std::string tables_to_utf8(const std::string& sjis) {
  std::string utf8;
  ShiftJisToUtf8 converter;
  converter.convert(sjis, utf8);
  converter.finish(utf8);
  return utf8;
}

// Every byte alone and every byte followed by every byte: each single byte, each lead byte alone,
// each double-byte code, and each lead byte before a byte that cannot follow it.
TEST_F(Cp932AsTheCLibrary, EveryByteAndBytePairToUtf8) {
  for (unsigned first = 0; first < 256; ++first) {
    for (int length = 1; length <= 2; ++length) {
      for (unsigned second = 0; second < (length == 1 ? 1u : 256u); ++second) {
        std::string in(1, static_cast<char>(first));
        if (length == 2) in.push_back(static_cast<char>(second));
        std::string tables = tables_to_utf8(in), c_library = iconv_to_utf8(in);
        if (tables != c_library) differs(in, tables, c_library);
      }
    }
  }
  EXPECT_EQ(differences_, 0);
}

// Every sequence of a lead byte and as many continuation bytes as it announces: every Unicode
// scalar value, and the overlong forms, surrogates and values beyond U+10FFFF, which iconv
// refuses as the tables do.
TEST_F(Cp932AsTheCLibrary, EveryUtf8SequenceToShiftJis) {
  auto check = [&](const std::string& in) {
    std::string tables = typed_to_sjis(in, 8).sjis, c_library = iconv_to_sjis(in);
    if (tables != c_library) differs(in, tables, c_library);
  };
  for (unsigned lead = 0; lead < 0xF5; ++lead) {
    if (lead >= 0x80 && lead < 0xC2) continue;  // a continuation byte, or a lead never well formed
    int continuations = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    for (unsigned rest = 0; rest < 1u << (6 * continuations); ++rest) {
      std::string in(1, static_cast<char>(lead));
      for (int i = continuations - 1; i >= 0; --i)
        in.push_back(static_cast<char>(0x80 | (rest >> (6 * i) & 0x3F)));
      check(in);
    }
  }
  EXPECT_EQ(differences_, 0);
}

}  // namespace
}  // namespace platform
