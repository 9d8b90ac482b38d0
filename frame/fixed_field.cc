#include "frame/fixed_field.h"

#include <cassert>
#include <cmath>
#include <cstdint>

namespace roof {
namespace {

constexpr std::uint64_t kPow10[] = {1,
                                    10,
                                    100,
                                    1000,
                                    10000,
                                    100000,
                                    1000000,
                                    10000000,
                                    100000000,
                                    1000000000,
                                    10000000000,
                                    100000000000,
                                    1000000000000,
                                    10000000000000,
                                    100000000000000,
                                    1000000000000000,
                                    10000000000000000,
                                    100000000000000000,
                                    1000000000000000000};

constexpr int kMaxSignificant = 7;

int digit_count(std::uint64_t n) {
  int count = 1;
  while (count < 19 && n >= kPow10[count]) ++count;
  return count;
}

// |x| times 10^d, rounded half up to at most 7 significant digits; false when the result has more
// than 19 digits (wider than any field). |x|·10^d is exact in extended precision: a 24-bit
// significand times 5^d (at most 21 bits for d <= 9) fits the 64-bit significand.
bool scaled_digits(float x, int d, std::uint64_t& scaled) {
  if (!std::isfinite(x)) return false;
  long double y = std::fabs(static_cast<long double>(x)) * static_cast<long double>(kPow10[d]);
  if (y < 1e7L) {  // at most 7 digits before rounding: round at the last decimal
    scaled = static_cast<std::uint64_t>(std::floor(y + 0.5L));
    return true;
  }
  if (y >= 1e18L) return false;
  std::uint64_t whole = static_cast<std::uint64_t>(y);  // the dropped fraction is below one unit
  std::uint64_t unit = kPow10[digit_count(whole) - kMaxSignificant];
  std::uint64_t kept = whole / unit, rest = whole % unit;
  if (rest >= unit / 2) ++kept;  // the first dropped digit is 5 or more
  scaled = kept * unit;
  return true;
}

}  // namespace

void append_fixed(std::string& out, float x, int w, int d) {
  assert(w >= 1 && w <= 19 && d >= 0 && d <= 9);
  std::uint64_t scaled;
  char text[24];
  int len = 0;
  if (scaled_digits(x, d, scaled)) {
    std::uint64_t whole = scaled / kPow10[d], fraction = scaled % kPow10[d];
    if (std::signbit(x) && scaled != 0) text[len++] = '-';
    if (whole > 0) {
      int n = digit_count(whole);
      for (int i = n - 1; i >= 0; --i)
        text[len + i] = static_cast<char>('0' + whole % 10), whole /= 10;
      len += n;
    } else if (d == 0) {
      text[len++] = '0';
    }
    text[len++] = '.';
    for (int i = d - 1; i >= 0; --i)
      text[len + i] = static_cast<char>('0' + fraction % 10), fraction /= 10;
    len += d;
  } else {
    len = w + 1;
  }
  if (len > w) {
    out.append(static_cast<std::size_t>(w), '*');
    return;
  }
  out.append(static_cast<std::size_t>(w - len), ' ');
  out.append(text, static_cast<std::size_t>(len));
}

}  // namespace roof
