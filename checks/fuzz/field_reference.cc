#include "checks/fuzz/field_reference.h"

#include "checks/fuzz/exact_rounding.h"

namespace roof_check {
namespace {

constexpr std::string_view kBaseDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The bytes of the field that count: up to `width` columns, ended early by a comma; blanks and tabs
// drop out wherever they stand, and zeros as long as nothing has been kept.
std::string field_bytes(std::string_view line, std::size_t width) {
  std::string kept;
  for (char c : line.substr(0, width)) {
    if (c == ',') break;
    bool dropped = c == ' ' || c == '\t' || (c == '0' && kept.empty());
    if (!dropped) kept += c;
  }
  return kept;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_sign(char c) {
  return c == '+' || c == '-';
}
bool is_exponent_letter(char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

// The value of c as a digit of a radix form (letters in either case), or -1.
int base_digit(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  std::size_t at = kBaseDigits.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

ExpectedReal expected_real_field(std::string_view line) {
  std::string s = field_bytes(line, 10);
  std::size_t i = 0;
  bool negative = i < s.size() && s[i] == '-';
  if (i < s.size() && is_sign(s[i])) ++i;

  // The mantissa: digits and at most one point.
  std::string digits;
  std::size_t integer_digits = std::string::npos;  // digits before the point, once it is seen
  for (; i < s.size() && (is_digit(s[i]) || s[i] == '.'); ++i) {
    if (s[i] != '.') {
      digits += s[i];
    } else if (integer_digits == std::string::npos) {
      integer_digits = digits.size();
    } else {
      return {digits.empty() ? "F6102" : "F6103"};
    }
  }
  if (integer_digits == std::string::npos) integer_digits = digits.size();

  // The exponent: E or D with an optional sign, or a sign alone, then at least one digit, and
  // nothing after.
  long long exponent = 0;
  if (i < s.size()) {
    char lead = s[i++];
    if (!is_exponent_letter(lead) && !is_sign(lead)) return {"F6103"};
    bool minus = lead == '-';
    if (is_exponent_letter(lead) && i < s.size() && is_sign(s[i])) minus = s[i++] == '-';
    std::size_t first = i;
    for (; i < s.size() && is_digit(s[i]); ++i) exponent = exponent * 10 + (s[i] - '0');
    if (i == first || i != s.size()) return {"F6103"};
    if (minus) exponent = -exponent;
  }
  if (digits.empty()) return {"", 0.0f};  // no mantissa digits: 0 without a sign

  DecimalNumber number;
  number.negative = negative;
  for (char c : digits) number.mantissa = number.mantissa * 10 + static_cast<unsigned>(c - '0');
  number.exponent =
      static_cast<int>(exponent - static_cast<long long>(digits.size() - integer_digits));
  RoundedReal rounded = round_to_real(number);
  if (rounded.too_large) return {"F6104"};
  return {"", rounded.value};
}

ExpectedInteger expected_integer_field(std::string_view line) {
  std::string s = field_bytes(line, 4);
  std::size_t i = 0;
  bool negative = i < s.size() && s[i] == '-';
  if (i < s.size() && is_sign(s[i])) ++i;
  std::size_t first = i;
  long long number = 0;
  for (; i < s.size() && is_digit(s[i]); ++i) number = number * 10 + (s[i] - '0');
  if (i < s.size()) {
    if (s[i] != '#') return {"F6101"};
    long long base = i == first ? 16 : number;
    if (base < 2 || base > 36) return {"F6303"};
    number = 0;
    for (++i; i < s.size(); ++i) {
      if (s[i] == '#') return {"F6302"};
      int d = base_digit(s[i]);
      if (d < 0 || d >= base) return {"F6101"};
      number = number * base + d;
    }
  }
  return {"", static_cast<int>(negative ? -number : number)};
}

}  // namespace roof_check
