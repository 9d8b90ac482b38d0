// What every calculation program shows alike, for the whole-program tests: a run with typed
// lines, the pause before the report, the end of a run, and the check of a printed report.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/program_run.h"
#include "tests/report_records.h"

namespace roof_test {

// Runs `program` of the suite's bin folder with `typed` on standard input.
Outcome run_typed(const std::string& program, const std::string& typed,
                  std::vector<std::pair<std::string, std::string>> env = {});

// The pause before the report, for both destinations (Shift JIS, as the tests are compiled).
inline const std::string kReadyPause = "\r\n 準備が出来たらキーをどれか押して下さい\r\n";

// The end of a run: the end pause with `pause_text`, the stop line and the last line end.
std::string end_screen(const std::string& pause_text);

// Runs `program` with the values `typed` (one a line), answers the print question with 1 and the
// pauses with empty lines, and expects exactly `records` on the printer and exit status 0.
void expect_printed(const std::string& program, const std::string& typed,
                    const std::vector<Record>& records);

}  // namespace roof_test
