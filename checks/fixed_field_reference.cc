#include "checks/fixed_field_reference.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace roof_check {
namespace {

constexpr int kMaxSignificant = 7;

// The number of binary digits after the point in x: a 32-bit real is its 24-bit significand times
// 2^(biased exponent - 150), a denormal its significand times 2^-149. A multiple of 2^-q has
// exactly q decimals, so printing q decimals shows x without any rounding.
int fractional_bits(float x) {
  std::uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  int biased = static_cast<int>(bits >> 23 & 0xff);
  if (biased == 0) return 149;
  return std::max(0, 150 - biased);
}

}  // namespace

ExactDecimal exact_decimal(float x) {
  char text[256];
  int length = std::snprintf(text, sizeof text, "%.*f", fractional_bits(x), static_cast<double>(x));
  if (length <= 0 || length >= static_cast<int>(sizeof text)) std::abort();
  ExactDecimal exact;
  std::string_view printed(text, static_cast<std::size_t>(length));
  if (printed.front() == '-') exact.negative = true, printed.remove_prefix(1);
  std::size_t point = std::min(printed.find('.'), printed.size());
  std::string all(printed.substr(0, point));  // integer digits, then the fractional ones
  if (point < printed.size()) all.append(printed.substr(point + 1));
  std::size_t first = all.find_first_not_of('0');
  if (first == std::string::npos) {  // zero
    exact.digits[exact.count++] = '0';
    return exact;
  }
  std::size_t last = all.find_last_not_of('0');
  exact.exponent = static_cast<int>(point) - static_cast<int>(first);
  for (std::size_t i = first; i <= last; ++i) exact.digits[exact.count++] = all[i];
  return exact;
}

std::string reference_fixed(const ExactDecimal& x, int w, int d) {
  char text[64];  // at most a sign, 39 integer digits, the point and 9 decimals
  int length = 0;
  int e = x.exponent;
  if (e < -d) {  // below one unit of the (d+1)-th decimal
    if (d == 0) text[length++] = '0';
    text[length++] = '.';
    for (int i = 0; i < d; ++i) text[length++] = '0';
  } else {
    int n = std::min(e + d, kMaxSignificant);
    char rounded[kMaxSignificant];
    int kept = 0;
    if (n == 0) {
      if (x.digits[0] >= '5') rounded[kept++] = '1', ++e;
    } else {
      for (; kept < n; ++kept) rounded[kept] = kept < x.count ? x.digits[kept] : '0';
      if (n < x.count && x.digits[n] >= '5') {
        int i = n - 1;
        while (i >= 0 && rounded[i] == '9') rounded[i--] = '0';
        if (i >= 0) {
          ++rounded[i];
        } else {  // carry out of the first digit: 1 and zeros, one more integer position
          rounded[0] = '1';
          ++e;
        }
      }
    }
    auto digit = [&](int i) { return i < kept ? rounded[i] : '0'; };
    bool all_zero = true;
    for (int i = 0; i < kept; ++i) all_zero = all_zero && rounded[i] == '0';
    if (x.negative && !all_zero) text[length++] = '-';
    if (e > 0) {
      for (int i = 0; i < e; ++i) text[length++] = digit(i);
    } else if (d == 0) {
      text[length++] = '0';
    }
    text[length++] = '.';
    int decimals = 0;
    for (; decimals < -e; ++decimals) text[length++] = '0';
    for (int i = std::max(e, 0); decimals < d; ++i, ++decimals) text[length++] = digit(i);
  }
  if (length > w) return std::string(static_cast<std::size_t>(w), '*');
  std::string field(static_cast<std::size_t>(w - length), ' ');
  field.append(text, static_cast<std::size_t>(length));
  return field;
}

}  // namespace roof_check
