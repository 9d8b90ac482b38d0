/*
 * Turns lengths into whole micrometres, either by reading back the digits of a printed field or by
 * rounding a double.
 */
#include "calc/micrometres.h"

#include <cmath>
#include <string>

#include "calc/value_text.h"

namespace roof {

// Going through the text gives the report's own rounding: -12.345 is gathered as 12345 and the
// sign is put back last.
std::optional<long long> printed_thousandths(Real x, int width) {
  std::string text;
  append_printed(text, x, width, 3);
  bool negative = !text.empty() && text[0] == '-';
  long long um = 0;
  int decimals = -1;  // none yet: before the point
  for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '.' && decimals < 0) {
      decimals = 0;
    } else if (c >= '0' && c <= '9') {
      um = um * 10 + (c - '0');
      if (decimals >= 0) ++decimals;
    } else {
      return std::nullopt;  // the overflow fill
    }
  }
  if (decimals != 3) return std::nullopt;
  return negative ? -um : um;
}

bool printed_positive(std::span<const Column> columns, const Real* values,
                      std::initializer_list<int> indices, long long* out) {
  for (int i : indices) {
    std::optional<long long> v = printed_thousandths(values[i], columns[i].width);
    // The test is on the printed value, so 0.0004 counts as 0. Values stored before a refusal stay
    // in `out`.
    if (!v || *v <= 0) return false;
    *out++ = *v;
  }
  return true;
}

long long tenth_mm_micrometres(double mm) {
  // 1234.56 mm rounds to 12346 tenths, so 1234600.
  return std::llround(mm * 10) * 100;
}

long long micrometres(double mm) {
  return std::llround(mm * 1000);
}

}  // namespace roof
