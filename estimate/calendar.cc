/*
 * Dates are cut at the fixed places of YYYY-MM-DD and handed to std::chrono, which knows the
 * lengths of months and the leap years. days_after checks nothing but emptiness, so its text must
 * already have passed is_date.
 */
#include "estimate/calendar.h"

#include <chrono>
#include <cstdio>

namespace roof::estimate {
namespace {

int number_of(std::string_view digits) {
  int number = 0;
  for (char c : digits) number = number * 10 + (c - '0');
  return number;
}

}  // namespace

bool is_date(std::string_view text) {
  if (text.empty()) return true;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  // number_of subtracts '0' from whatever byte it gets, so each of the eight places has to be a
  // digit before the text is cut.
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (text[i] < '0' || text[i] > '9') return false;
  std::chrono::year_month_day day{std::chrono::year(number_of(text.substr(0, 4))),
                                  std::chrono::month(number_of(text.substr(5, 2))),
                                  std::chrono::day(number_of(text.substr(8, 2)))};
  return day.ok();
}

std::string days_after(std::string_view date, int days) {
  if (date.empty()) return "";
  std::chrono::year_month_day from{std::chrono::year(number_of(date.substr(0, 4))),
                                   std::chrono::month(number_of(date.substr(5, 2))),
                                   std::chrono::day(number_of(date.substr(8, 2)))};
  // Counting in sys_days carries over the ends of months and years: 2026-01-31 plus 30 is
  // 2026-03-02.
  std::chrono::year_month_day to{std::chrono::sys_days(from) + std::chrono::days(days)};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(to.year()),
                static_cast<unsigned>(to.month()), static_cast<unsigned>(to.day()));
  return text;
}

}  // namespace roof::estimate
