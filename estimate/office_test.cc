// The office's settings: the registration number and its check digit, the seal's bounds, and the
// settings read from a request's body, each refusal naming its field.
#include "estimate/office.h"

#include <gtest/gtest.h>

#include "estimate/office_json.h"

namespace roof::estimate {
namespace {

// Compared word for word with registration_fault's answer: a change of its wording there must be
// made here too.
constexpr const char* kShape = "must be T and 13 digits (a capital T, ASCII digits)";

// The check digit worked through: in T7000012050002 the 12 digits 000012050002, weighed from the
// right, give 2 + 5 + 2 + 1 * 2 = 11, and 9 - 11 % 9 = 7. The cases with 1 or 0 in its place keep
// the same 12 digits, so both are told 7. For 234567890123 the sum is 72, which 9 divides, hence
// 9.
TEST(Office, ARegistrationNumberIsTAndThirteenDigitsTheFirstTheCheckOfTheOthers) {
  struct Case {
    const char* text;
    std::string fault;
  } cases[] = {
      {"", ""},  // none
      {"T7000012050002", ""},
      {"T9234567890123", ""},
      {"T9999999999999", ""},  // a sum that 9 divides: the check is 9, never 0
      {"T8234567890123", "its check digit must be 9"},
      {"T1000012050002", "its check digit must be 7"},
      {"T0000012050002", "its check digit must be 7"},
      {"T700001205000", kShape},    // 12 digits
      {"T70000120500020", kShape},  // 14
      {"7000012050002", kShape},    // no T
      {"T", kShape},
      {"TX000012050002", kShape},
      {"T70000120500O2", kShape},   // a letter O for a zero
      {"T７000012050002", kShape},  // a full-width digit
      {"Ｔ7000012050002", kShape},  // a full-width T
      {"t7000012050002", kShape},   // lower case
      {" T7000012050002", kShape},  // a space
      {"T7000012050002\n", kShape},
      {"T-7000012050002", kShape},
  };
  for (const Case& c : cases) EXPECT_EQ(registration_fault(c.text), c.fault) << c.text;
}

// The smallest PNG head: the signature and an IHDR chunk of `width` by `height`.
std::string png(std::uint32_t width, std::uint32_t height, std::size_t size = 0) {
  // Each cast keeps the low 8 bits of its shift, so 120 becomes 00 00 00 78 in hex. The braces
  // build a string of exactly four chars, zeros included.
  auto big_endian = [](std::uint32_t n) {
    return std::string{static_cast<char>(n >> 24), static_cast<char>(n >> 16),
                       static_cast<char>(n >> 8), static_cast<char>(n)};
  };
  // The parts add up to 8 + 4 + 4 + 4 + 4 + 5 + 4 = 33 bytes, the least seal_fault takes. The 5 is
  // passed because the literal holds zeros, at which a plain C string would end.
  std::string bytes = "\x89PNG\r\n\x1a\n" + big_endian(13) + "IHDR" + big_endian(width) +
                      big_endian(height) + std::string("\x08\x06\x00\x00\x00", 5) +
                      std::string(4, '\0');  // the CRC, which is not checked
  // Padding only lengthens: the default size of 0 leaves the 33 bytes as they are. seal_fault
  // reads nothing past them, so zeros will do.
  if (size > bytes.size()) bytes.resize(size, '\0');
  return bytes;
}

// The size is judged before the content, so one byte too many gives 413 even with a good head. The
// JPEG is 54 bytes long, enough to pass the length check and be refused for its signature.
TEST(Office, ASealIsAPngWithAWidthAndAHeightOfAtMost512KiB) {
  struct Case {
    const char* name;
    std::string bytes;
    int status;
    const char* code;
  } cases[] = {
      {"a PNG", png(120, 120), 0, ""},
      {"one of 512 KiB exactly", png(120, 120, kMaxSealBytes), 0, ""},
      {"one byte more", png(120, 120, kMaxSealBytes + 1), 413, "seal_too_large"},
      {"a JPEG",
       std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00", 14) + std::string(40, 'x'), 415,
       "not_png"},
      {"no bytes", "", 415, "not_png"},
      {"the signature alone", png(1, 1).substr(0, 8), 415, "not_png"},
      {"cut inside its IHDR", png(1, 1).substr(0, 30), 415, "not_png"},
      {"no width", png(0, 120), 415, "not_png"},
      {"no height", png(120, 0), 415, "not_png"},
      {"another chunk first",
       [] {
         // Bytes 12 to 15 are the chunk's type; its length of 13 and its sizes stay right, so the
         // type alone is refused.
         std::string b = png(1, 1);
         b.replace(12, 4, "IDAT");
         return b;
       }(),
       415, "not_png"},
      {"a signature of text",
       [] {
         std::string b = png(1, 1);
         // Byte 6 of the signature is 0x1A; the length of the data does not change.
         b[6] = '\n';
         return b;
       }(),
       415, "not_png"},
  };
  for (const Case& c : cases) {
    SealFault fault = seal_fault(c.bytes);
    EXPECT_EQ(fault.status, c.status) << c.name;
    EXPECT_STREQ(fault.code, c.code) << c.name;
    EXPECT_EQ(fault.reason.empty(), c.status == 0) << c.name;
  }
}

TEST(Office, SettingsAreReadOverThoseHeldAndEachRefusalNamesItsField) {
  Office held;
  held.company = "山田板金";
  held.seal = png(1, 1);
  FieldRefusal refusal;
  // An ASSERT, since the checks below and the refused cases, which start from `held`, rely on this
  // read having succeeded.
  ASSERT_TRUE(read_office({{"tel", "045-000-0000"},
                           {"registration", "T7000012050002"},
                           {"date_style", "japanese"},
                           {"seal", false}},  // whether there is one is not the body's to say
                          held, refusal))
      << refusal.reason;
  EXPECT_EQ(held.company, "山田板金");  // not named: kept
  EXPECT_EQ(held.tel, "045-000-0000");
  EXPECT_EQ(held.date_style, DateStyle::japanese);
  EXPECT_EQ(held.seal, png(1, 1));
  // The whole object is compared, so a key added to office_json must be added here. Settings never
  // given go out as "".
  EXPECT_EQ(office_json(held), nlohmann::json({{"company", "山田板金"},
                                               {"address", ""},
                                               {"tel", "045-000-0000"},
                                               {"fax", ""},
                                               {"person", ""},
                                               {"registration", "T7000012050002"},
                                               {"date_style", "japanese"},
                                               {"seal", true}}));

  // The texts of 201 and 401 characters are one past their bounds of 200 and 400. The fax gets its
  // length of 2 explicitly, or the string would end before its NUL.
  struct Case {
    nlohmann::json body;
    const char* code;
    const char* field;
  } cases[] = {
      {{{"registration", "T1000012050002"}}, "bad_field", "registration"},
      {{{"registration", "t7000012050002"}}, "bad_field", "registration"},
      {{{"date_style", "showa"}}, "bad_field", "date_style"},
      {{{"date_style", 1}}, "bad_field", "date_style"},
      {{{"company", 7}}, "bad_field", "company"},
      {{{"company", std::string(201, 'x')}}, "text_too_long", "company"},
      {{{"person", std::string(201, 'x')}}, "text_too_long", "person"},
      {{{"fax", std::string("0\0", 2)}}, "text_nul", "fax"},
      {{{"address", std::string(401, 'x')}}, "text_too_long", "address"},
  };
  for (const Case& c : cases) {
    // A new copy for each case, so that a setting changed by a refused body would show against
    // `held`.
    Office office = held;
    EXPECT_FALSE(read_office(c.body, office, refusal)) << c.body;
    EXPECT_EQ(refusal.code, c.code) << c.body;
    // A refusal whose details lack "field" gives "" here, which fails the comparison instead of
    // throwing.
    EXPECT_EQ(refusal.details.value("field", ""), c.field) << c.body;
    EXPECT_EQ(office_json(office), office_json(held)) << c.body << ": nothing is read of it";
  }
  // An address of exactly 400 characters is still taken, and an array is refused before its fields
  // are looked at.
  Office office;
  EXPECT_TRUE(read_office({{"address", std::string(400, 'x')}}, office, refusal));
  EXPECT_FALSE(read_office(nlohmann::json::array(), office, refusal));
  EXPECT_EQ(refusal.code, "bad_request");
}

}  // namespace
}  // namespace roof::estimate
