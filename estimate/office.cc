#include "estimate/office.h"

#include <cstdint>

namespace roof::estimate {
namespace {

constexpr const char* kStyleNames[] = {"western", "japanese"};

constexpr std::size_t kRegistrationDigits = 13;

// The check digit of the corporate number whose 12 digits after the check are `base`.
int check_digit_of(std::string_view base) {
  int sum = 0;
  // The n-th digit counted from the right weighs 1 when n is odd, 2 when it is even.
  for (std::size_t n = 1; n <= base.size(); ++n)
    sum += (base[base.size() - n] - '0') * (n % 2 == 1 ? 1 : 2);
  return 9 - sum % 9;
}

// The 4-byte big-endian number at `at`.
std::uint32_t big_endian(std::string_view bytes, std::size_t at) {
  std::uint32_t number = 0;
  for (std::size_t i = 0; i < 4; ++i)
    number = number << 8 | static_cast<unsigned char>(bytes[at + i]);
  return number;
}

}  // namespace

const char* date_style_name(DateStyle style) {
  return kStyleNames[static_cast<int>(style)];
}

std::optional<DateStyle> date_style_named(std::string_view name) {
  for (DateStyle style : {DateStyle::western, DateStyle::japanese})
    if (name == date_style_name(style)) return style;
  return std::nullopt;
}

std::string registration_fault(std::string_view text) {
  if (text.empty()) return "";
  std::string_view digits = text.substr(1);
  bool shaped = text[0] == 'T' && digits.size() == kRegistrationDigits &&
                digits.find_first_not_of("0123456789") == std::string_view::npos;
  if (!shaped) return "must be T and 13 digits (a capital T, ASCII digits)";
  int check = check_digit_of(digits.substr(1));
  if (digits[0] - '0' != check) return "its check digit must be " + std::to_string(check);
  return "";
}

SealFault seal_fault(std::string_view bytes) {
  if (bytes.size() > kMaxSealBytes)
    return {413, "seal_too_large",
            "the seal must be at most " + std::to_string(kMaxSealBytes) + " bytes"};
  // The signature, then the IHDR chunk: its length of 13 and its type, the width and the height.
  constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
  constexpr std::size_t kHeaderEnd = 8 + 8 + 13 + 4;  // with the chunk's CRC
  if (bytes.size() < kHeaderEnd || bytes.substr(0, 8) != kSignature || big_endian(bytes, 8) != 13 ||
      bytes.substr(12, 4) != "IHDR" || big_endian(bytes, 16) == 0 || big_endian(bytes, 20) == 0)
    return {415, "not_png", "the seal must be a PNG image with a width and a height"};
  return {};
}

}  // namespace roof::estimate
