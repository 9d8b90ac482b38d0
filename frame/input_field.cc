#include "frame/input_field.h"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cstdlib>
#include <string>

namespace roof {
namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_sign(char c) {
  return c == '+' || c == '-';
}

// The value of c as a digit of any base up to 36, or 99.
int digit_value(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return 99;
}

}  // namespace

std::string_view kept_field_bytes(std::string_view line, int width, char (&kept)[32]) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < line.size() && i < static_cast<std::size_t>(width); ++i) {
    char c = line[i];
    if (c == ',') break;
    if (c == ' ' || c == '\t') continue;
    if (c == '0' && count == 0) continue;
    kept[count++] = c;
  }
  return std::string_view(kept, count);
}

RealField convert_real(std::string_view s) {
  std::size_t i = 0;
  std::string number;  // the value in the C library's syntax
  if (i < s.size() && is_sign(s[i])) number += s[i++];
  bool point = false, digits = false;
  for (; i < s.size(); ++i) {
    if (is_digit(s[i])) {
      number += s[i];
      digits = true;
    } else if (s[i] == '.') {
      if (point) return {0, digits ? "F6103" : "F6102"};
      number += '.';
      point = true;
    } else {
      break;
    }
  }
  bool exponent = i < s.size();
  if (exponent) {
    char c = s[i];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
      ++i;
      if (i < s.size() && is_sign(s[i])) ++i;
    } else if (is_sign(c)) {
      ++i;
    } else {
      return {0, "F6103"};
    }
    std::size_t exponent_start = i;
    while (i < s.size() && is_digit(s[i])) ++i;
    if (i == exponent_start || i < s.size()) return {0, "F6103"};
    std::size_t sign_at = exponent_start - 1;
    number += 'e';
    if (is_sign(s[sign_at])) number += s[sign_at];
    number.append(s.substr(exponent_start, i - exponent_start));
  }
  if (!digits) return {0, nullptr};
  if (!exponent) {
    // Without an exponent the digits of a field are far from the ends of the 32-bit range; the
    // nearest 32-bit real straight from the digits, as the C library would give it.
    const char* first = number.data() + (number[0] == '+');
    float value;
    std::from_chars_result r = std::from_chars(first, number.data() + number.size(), value);
    if (r.ec == std::errc{} && r.ptr == number.data() + number.size()) return {value, nullptr};
  }
  // Above the largest 32-bit real is an error even where rounding would come back to it.
  if (std::abs(std::strtod(number.c_str(), nullptr)) > FLT_MAX) return {0, "F6104"};
  return {std::strtof(number.c_str(), nullptr), nullptr};
}

IntegerField convert_integer(std::string_view s) {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && is_sign(s[i])) negative = s[i++] == '-';
  long long value = 0;
  bool digits = false;
  for (; i < s.size() && is_digit(s[i]); ++i) {
    value = value * 10 + (s[i] - '0');
    digits = true;
  }
  if (i < s.size()) {
    if (s[i] != '#') return {0, "F6101"};
    long long base = digits ? value : 16;
    if (base < 2 || base > 36) return {0, "F6303"};
    value = 0;
    for (++i; i < s.size(); ++i) {
      if (s[i] == '#') return {0, "F6302"};
      int digit = digit_value(s[i]);
      if (digit >= base) return {0, "F6101"};
      value = value * base + digit;
    }
  }
  return {static_cast<int>(negative ? -value : value), nullptr};
}

}  // namespace roof
