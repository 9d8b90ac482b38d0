/*
 * Works money sums in whole numbers, so no binary fraction ever enters a total. Decimal text is
 * parsed to an integer count of its last place, multiplied by prices in 128 bits, and rounded to
 * yen only once, at the end. Text that is not a plain decimal, or an amount above kMaxYen, gives
 * nullopt, which the caller must test before using the value.
 */
#include "estimate/arithmetic.h"

namespace roof::estimate {

namespace {

// A plain decimal of at most `places` places ("7.613", ".400", "12") as a whole number of its
// last place; none for any other text.
std::optional<std::int64_t> scaled_decimal(std::string_view text, int places) {
  std::int64_t whole = 0, fraction = 0;
  int seen = -1;  // places seen; none before the point
  bool digits = false;
  for (char c : text) {
    if (c == '.' && seen < 0) {
      seen = 0;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (seen < 0) {
        // Checked before each further digit, this keeps whole near 10^13 at most, so scaling by
        // 1000 still fits 64 bits.
        if (whole > 1'000'000'000'000) return std::nullopt;
        whole = whole * 10 + (c - '0');
      } else if (++seen > places) {
        return std::nullopt;
      } else {
        fraction = fraction * 10 + (c - '0');
      }
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  std::int64_t scale = 1;
  for (int p = 0; p < places; ++p) scale *= 10;
  // Pads the places not typed: ".4" at three places becomes 400, and "12" gives 12000.
  for (int p = seen < 0 ? 0 : seen; p < places; ++p) fraction *= 10;
  return whole * scale + fraction;
}

}  // namespace

std::optional<std::int64_t> thousandths_of(std::string_view printed) {
  return scaled_decimal(printed, 3);
}

std::optional<std::int64_t> hundredths_of(std::string_view typed) {
  return scaled_decimal(typed, 2);
}

std::optional<std::int64_t> amount_of(std::int64_t thousandths, std::int64_t count,
                                      std::int64_t unit_price) {
  __int128 milli_yen = static_cast<__int128>(thousandths) * count * unit_price;
  // Half a yen rounds up: 7613 × 3 × 150 = 3,425,850 thousandths gives 3426.
  __int128 yen = (milli_yen + 500) / 1000;
  if (yen > kMaxYen) return std::nullopt;
  return static_cast<std::int64_t>(yen);
}

std::optional<std::int64_t> item_amount_of(std::int64_t hundredths, std::int64_t unit_price) {
  __int128 cents = static_cast<__int128>(hundredths) * unit_price;
  // Halves round away from zero, so -150 gives -2 just as 150 gives 2.
  __int128 yen = (cents + (cents < 0 ? -50 : 50)) / 100;  // division truncates toward 0
  if (yen > kMaxYen || yen < -kMaxYen) return std::nullopt;
  return static_cast<std::int64_t>(yen);
}

std::string hundredths_text(std::int64_t hundredths) {
  std::string text = hundredths < 0 ? "-" : "";
  // Negating as unsigned keeps the lowest 64-bit value defined.
  std::uint64_t magnitude = hundredths < 0 ? 0 - static_cast<std::uint64_t>(hundredths)
                                           : static_cast<std::uint64_t>(hundredths);
  text += std::to_string(magnitude / 100);
  std::uint64_t fraction = magnitude % 100;
  if (fraction != 0) {
    text += '.';
    text += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
  }
  return text;
}

std::int64_t tax_of(std::int64_t subtotal, std::int64_t tax_rate) {
  // The fraction of a yen is dropped: 1999 at 10 gives 199.
  return static_cast<std::int64_t>(static_cast<__int128>(subtotal) * tax_rate / 100);
}

std::string metres_text(std::int64_t millimetres) {
  std::string fraction = std::to_string(millimetres % 1000);
  // Zeros keep three places: 12045 becomes "12.045".
  return std::to_string(millimetres / 1000) + "." + std::string(3 - fraction.size(), '0') +
         fraction;
}

std::string yen_text(std::int64_t yen) {
  std::string digits = std::to_string(yen < 0 ? -yen : yen), text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where a multiple of three digits remains, never in front.
    if (i > 0 && (digits.size() - i) % 3 == 0) text.push_back(',');
    text.push_back(digits[i]);
  }
  return yen < 0 ? "-" + text : text;
}

}  // namespace roof::estimate
