/*
 * Starts program runs with typed lines and builds the closing screen they are compared with;
 * expect_printed does its run through run_typed.
 */
#include "tests/dialog_screens.h"

#include <gtest/gtest.h>

namespace roof_test {

Outcome run_typed(const std::string& program, const std::string& typed,
                  std::vector<std::pair<std::string, std::string>> env) {
  Run r;
  r.program = program;
  r.input = typed;
  r.env = std::move(env);
  return run(r);
}

std::string end_screen(const std::string& pause_text) {
  return "\r\n" + pause_text + "\r\n\r\nStop - Program terminated.\r\n\r\n";
}

void expect_printed(const std::string& program, const std::string& typed,
                    const std::vector<Record>& records) {
  // Without a line end after the last value, the 1 would join it: 90 would become 901.
  Outcome o = run_typed(program, typed + "1\n\n\n");
  EXPECT_EQ(o.printer, printer_bytes(records)) << program << " " << typed;
  EXPECT_EQ(o.exit_status, 0) << program << " " << typed;
}

}  // namespace roof_test
