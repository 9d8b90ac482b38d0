#include "estimate/arithmetic.h"

namespace roof::estimate {

std::optional<std::int64_t> thousandths_of(std::string_view printed) {
  std::int64_t whole = 0, fraction = 0;
  int places = -1;  // none before the point
  bool digits = false;
  for (char c : printed) {
    if (c == '.' && places < 0) {
      places = 0;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (places < 0) {
        if (whole > 1'000'000'000'000) return std::nullopt;
        whole = whole * 10 + (c - '0');
      } else if (++places > 3) {
        return std::nullopt;
      } else {
        fraction = fraction * 10 + (c - '0');
      }
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  for (int p = places < 0 ? 0 : places; p < 3; ++p) fraction *= 10;
  return whole * 1000 + fraction;
}

std::optional<std::int64_t> amount_of(std::int64_t thousandths, std::int64_t count,
                                      std::int64_t unit_price) {
  __int128 milli_yen = static_cast<__int128>(thousandths) * count * unit_price;
  __int128 yen = (milli_yen + 500) / 1000;
  if (yen > kMaxYen) return std::nullopt;
  return static_cast<std::int64_t>(yen);
}

std::int64_t tax_of(std::int64_t subtotal, std::int64_t tax_rate) {
  return static_cast<std::int64_t>(static_cast<__int128>(subtotal) * tax_rate / 100);
}

std::string metres_text(std::int64_t millimetres) {
  std::string fraction = std::to_string(millimetres % 1000);
  return std::to_string(millimetres / 1000) + "." + std::string(3 - fraction.size(), '0') +
         fraction;
}

std::string yen_text(std::int64_t yen) {
  std::string digits = std::to_string(yen < 0 ? -yen : yen), text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text.push_back(',');
    text.push_back(digits[i]);
  }
  return yen < 0 ? "-" + text : text;
}

}  // namespace roof::estimate
