// Expected report bytes, built from a report's records as they are listed: each record's carriage
// control and the text after it.
#pragma once

#include <string>
#include <vector>

namespace roof_test {

struct Record {
  char control;  // ' ', '0' or '1'
  std::string text;
};

// The banner records at the head of every report: the title and the maker's notice.
std::vector<Record> banner_records(const std::string& title);

// The bytes that these records send to a freshly created printer channel, followed by the line
// end that the program's end adds.
std::string printer_bytes(const std::vector<Record>& records);

// CONEFULL's report of its worked example (radius 1500, height 600, 360 degrees).
std::vector<Record> conefull_report();

// Shift JIS bytes as they stand in the sources (the tests are compiled to Shift JIS too).
inline constexpr const char* kMakerNotice = "(C) 2026 屋根面積計算グループ";

}  // namespace roof_test
