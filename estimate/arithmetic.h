// The money of an estimate in whole yen, in integers, so that each figure can be worked by hand
// from the printed area.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace roof::estimate {

// The printed area ("7.613", ".400", "12") in thousandths of a m2; none for a text that is no
// plain decimal of at most three places (the overflow fill "********").
std::optional<std::int64_t> thousandths_of(std::string_view printed);

// An item's quantity as typed ("12.5", "3", ".25") in hundredths; none for a text that is no plain
// decimal of at most two places.
std::optional<std::int64_t> hundredths_of(std::string_view typed);

// area × count × unit price, half a yen and up rounded up: (thousandths × count × price + 500) /
// 1000. None when it passes kMaxYen.
std::optional<std::int64_t> amount_of(std::int64_t thousandths, std::int64_t count,
                                      std::int64_t unit_price);

// An item's quantity in hundredths × its unit price, rounded half away from 0 to the yen (四捨五入,
// so that a discount is the mirror of a charge): (hundredths × price ± 50) / 100. None when it
// passes kMaxYen either way.
std::optional<std::int64_t> item_amount_of(std::int64_t hundredths, std::int64_t unit_price);

// A quantity in hundredths as it is shown: "12.5", "3", "0.25".
std::string hundredths_text(std::int64_t hundredths);

// subtotal × rate / 100, rounded down to the yen (切り捨て).
std::int64_t tax_of(std::int64_t subtotal, std::int64_t tax_rate);

// The largest sum of yen kept, for an amount, the subtotal and the total: twelve digits, which a
// spreadsheet's fifteen significant digits keep exactly when it recomputes the tax at any rate
// (2^53 - 1, which a browser's numbers hold, at 10 % came out one yen off there).
inline constexpr std::int64_t kMaxYen = 999'999'999'999;

// Millimetres (not below 0) as metres to three places: "272.480".
std::string metres_text(std::int64_t millimetres);

// Whole yen with a comma every three digits, as a message shows them: 999,999,999,999.
std::string yen_text(std::int64_t yen);

}  // namespace roof::estimate
