// Dates as the estimates keep them, YYYY-MM-DD on the Gregorian calendar.
#pragma once

#include <string>
#include <string_view>

namespace roof::estimate {

// True for YYYY-MM-DD with a month and a day that a calendar has, and for "" (no date).
bool is_date(std::string_view text);

// The date `days` days after `date` (a date is_date takes), YYYY-MM-DD; "" for "".
std::string days_after(std::string_view date, int days);

}  // namespace roof::estimate
