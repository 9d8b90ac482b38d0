#include "checks/fuzz/exact_rounding.h"

#include <cstring>
#include <vector>

namespace roof_check {
namespace {

constexpr std::uint32_t kLargestPattern = 0x7f7fffff;  // the largest finite 32-bit real

// A non-negative integer of any size: 32-bit limbs, the least significant first.
using Big = std::vector<std::uint32_t>;

Big big(std::uint64_t v) {
  Big b;
  for (; v != 0; v >>= 32) b.push_back(static_cast<std::uint32_t>(v));
  return b;
}

void multiply(Big& b, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : b) {
    std::uint64_t t = static_cast<std::uint64_t>(limb) * factor + carry;
    limb = static_cast<std::uint32_t>(t);
    carry = t >> 32;
  }
  if (carry != 0) b.push_back(static_cast<std::uint32_t>(carry));
}

void shift_left(Big& b, int bits) {
  for (; bits >= 16; bits -= 16) multiply(b, 1u << 16);
  multiply(b, 1u << bits);
}

Big add(const Big& a, const Big& b) {
  Big sum;
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < a.size() || i < b.size(); ++i) {
    std::uint64_t t = carry;
    if (i < a.size()) t += a[i];
    if (i < b.size()) t += b[i];
    sum.push_back(static_cast<std::uint32_t>(t));
    carry = t >> 32;
  }
  if (carry != 0) sum.push_back(static_cast<std::uint32_t>(carry));
  return sum;
}

int compare(Big a, Big b) {
  while (!a.empty() && a.back() == 0) a.pop_back();
  while (!b.empty() && b.back() == 0) b.pop_back();
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

// The positive real with bit pattern p, times 2^150: an integer for every finite pattern, since a
// normal real is its significand times 2^(biased exponent - 150) and a denormal its significand
// times 2^-149.
Big scaled_real(std::uint32_t p) {
  std::uint32_t biased = p >> 23;
  if (biased == 0) {
    Big b = big(p);
    shift_left(b, 1);
    return b;
  }
  Big b = big(0x800000 | (p & 0x7fffff));
  shift_left(b, static_cast<int>(biased));
  return b;
}

// Compares |number| with y / 2^shift: -1, 0 or 1.
int compare_with_dyadic(const DecimalNumber& number, Big y, int shift) {
  Big left = big(number.mantissa);
  for (int i = 0; i < number.exponent; ++i) multiply(left, 10);
  shift_left(left, shift);
  for (int i = 0; i < -number.exponent; ++i) multiply(y, 10);
  return compare(left, y);
}

int decimal_digits(std::uint64_t v) {
  int count = 0;
  for (; v != 0; v /= 10) ++count;
  return count;
}

float with_sign(bool negative, std::uint32_t pattern) {
  if (negative) pattern |= 0x80000000u;
  float x;
  std::memcpy(&x, &pattern, sizeof x);
  return x;
}

}  // namespace

RoundedReal round_to_real(const DecimalNumber& number) {
  RoundedReal rounded;
  if (number.mantissa == 0) {
    rounded.value = with_sign(number.negative, 0);
    return rounded;
  }
  // 10^(top - 1) <= |number| < 10^top. Below 10^-46 it rounds to 0: half the smallest denormal,
  // 2^-150, is about 7.0e-46. From 10^39 on it is above the largest real, about 3.4e38. Between,
  // the integers below stay a few hundred bits long.
  int top = decimal_digits(number.mantissa) + number.exponent;
  if (top <= -46) {
    rounded.value = with_sign(number.negative, 0);
    return rounded;
  }
  if (top - 1 >= 39 || compare_with_dyadic(number, scaled_real(kLargestPattern), 150) > 0) {
    rounded.too_large = true;
    return rounded;
  }
  // The first pattern p whose rounding interval reaches up to the number: the number lies below
  // the midpoint of p and p + 1, or on it with p even (an even pattern has an even significand).
  // The largest pattern qualifies, since the number does not exceed it.
  std::uint32_t low = 0, high = kLargestPattern;
  while (low < high) {
    std::uint32_t p = low + (high - low) / 2;
    int c = compare_with_dyadic(number, add(scaled_real(p), scaled_real(p + 1)), 151);
    if (c < 0 || (c == 0 && p % 2 == 0)) {
      high = p;
    } else {
      low = p + 1;
    }
  }
  rounded.value = with_sign(number.negative, low);
  return rounded;
}

}  // namespace roof_check
