#include "frame/fixed_field.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>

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

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

int digit_count(std::uint64_t n) {
  int count = 1;
  while (count < 19 && n >= kPow10[count]) ++count;
  return count;
}

constexpr std::uint64_t kPow5[] = {1, 5, 25, 125, 625, 3125, 15625, 78125, 390625, 1953125};

// |x| times 10^d, rounded half up to at most 7 significant digits; false when the result has more
// than 19 digits (wider than any field). The arithmetic is exact and in integers: |x| is M 2^E
// with a 24-bit M, so |x| 10^d is N 2^(E+d) with N = M 5^d below 2^45.
bool scaled_digits(float x, int d, std::uint64_t& scaled) {
  std::uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  std::uint32_t biased = (bits >> 23) & 0xff;
  if (biased == 0xff) return false;  // infinite or not a number
  std::uint64_t M = bits & 0x7fffff;
  int E = -149;  // a denormal
  if (biased != 0) M |= 0x800000, E = static_cast<int>(biased) - 150;
  std::uint64_t N = M * kPow5[d];
  int shift = E + d;
  std::uint64_t whole = 0;  // the integer part of |x| 10^d
  bool half = false;        // its fraction is a half or more
  if (shift >= 0) {
    if (N != 0 && shift >= 64) return false;
    unsigned __int128 y = static_cast<unsigned __int128>(N) << (N == 0 ? 0 : shift);
    if (y >= 1000000000000000000u) return false;
    whole = static_cast<std::uint64_t>(y);
  } else if (shift > -64) {
    int k = -shift;
    whole = N >> k;
    half = ((N >> (k - 1)) & 1) != 0;
  }
  if (whole < 10000000) {  // at most 7 digits before rounding: round at the last decimal
    scaled = whole + half;
    return true;
  }
  std::uint64_t unit = kPow10[digit_count(whole) - kMaxSignificant];  // the fraction is below it
  std::uint64_t kept = whole / unit, rest = whole % unit;
  if (rest >= unit / 2) ++kept;  // the first dropped digit is 5 or more
  scaled = kept * unit;
  return true;
}

}  // namespace

void append_fixed(std::string& out, float x, int w, int d) {
  assert(w >= 1 && w <= 19 && d >= 0 && d <= 9);
  std::uint64_t scaled;
  if (!scaled_digits(x, d, scaled)) {
    out.append(static_cast<std::size_t>(w), '*');
    return;
  }
  // The field from its last byte back: the decimals, the point, the integer digits, the sign;
  // the digits two at a time.
  char field[32];
  int start = sizeof field;
  std::uint64_t rest = scaled;
  int decimals = d;
  for (; decimals >= 2; decimals -= 2, rest /= 100) {
    start -= 2;
    std::memcpy(field + start, kDigitPairs + 2 * (rest % 100), 2);
  }
  if (decimals == 1) field[--start] = static_cast<char>('0' + rest % 10), rest /= 10;
  field[--start] = '.';
  if (rest == 0 && d == 0) field[--start] = '0';
  for (; rest >= 10; rest /= 100) {
    start -= 2;
    std::memcpy(field + start, kDigitPairs + 2 * (rest % 100), 2);
  }
  if (rest > 0) field[--start] = static_cast<char>('0' + rest);
  if (std::signbit(x) && scaled != 0) field[--start] = '-';
  int len = static_cast<int>(sizeof field) - start;
  if (len > w) {
    out.append(static_cast<std::size_t>(w), '*');
    return;
  }
  while (len < w) field[--start] = ' ', ++len;
  out.append(field + start, static_cast<std::size_t>(w));
}

}  // namespace roof
