/*
 * Tables of dates, with the expected answers worked by hand, are run through is_date and
 * days_after, and a failing case prints its date.
 */
#include "estimate/calendar.h"

#include <gtest/gtest.h>

namespace roof::estimate {
namespace {

// 2000 is a leap year and 1900 is not, by the century rule. The full-width year makes 18 bytes of
// ten characters, so the length alone refuses it.
TEST(Calendar, TakesTheDaysACalendarHasAndNoOther) {
  struct Case {
    const char* text;
    bool date;
  } cases[] = {
      {"", true},
      {"2026-12-21", true},
      {"2028-02-29", true},
      {"2000-02-29", true},
      {"2026-02-29", false},
      {"1900-02-29", false},
      {"2026-04-31", false},
      {"2026-13-01", false},
      {"2026-00-10", false},
      {"2026-01-00", false},
      {"2026-1-01", false},
      {"2026/01/01", false},
      {"２０２６-01-01", false},
      {"2026-01-01 ", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_date(c.text), c.date) << c.text;
}

// How long a quote stands: 30 days from its date, across a month's, a year's and February's end.
TEST(Calendar, CountsDaysAcrossMonthsYearsAndLeapDays) {
  // February decides the day: 30 days from the 1st end on March 3 in 2027 and on March 2 in 2028.
  struct Case {
    const char* date;
    int days;
    const char* after;
  } cases[] = {
      {"2026-12-21", 30, "2027-01-20"}, {"2027-02-01", 30, "2027-03-03"},
      {"2028-02-01", 30, "2028-03-02"}, {"2026-01-31", 30, "2026-03-02"},
      {"2026-06-01", 0, "2026-06-01"},  {"", 30, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(days_after(c.date, c.days), c.after) << c.date;
}

}  // namespace
}  // namespace roof::estimate
