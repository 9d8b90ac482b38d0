// The suite end to end: the real menu starts the real CONEFULL with a whole session typed ahead
// through one pipe, and each program reads exactly its own lines.
#include <gtest/gtest.h>

#include <string>

#include "tests/program_run.h"

namespace roof_test {
namespace {

Outcome run_in_bin(const std::string& program, const std::string& typed) {
  Run r;
  r.program = program;
  r.input = typed;
  return run(r);
}

TEST(Suite, MenuRunsConeFullAndComesBack) {
  const std::string cone_lines = "3000\n1200\n90\n2\n\n\n";
  for (bool from_file : {false, true}) {
    roof_test::Run r;
    r.program = "ROOFMENU";
    r.input = "3\n" + cone_lines + "9\n";
    r.stdin_as_file = from_file;
    Outcome suite = run(r);
    Outcome cone = run_in_bin("CONEFULL.EXE", cone_lines);
    Outcome menu_only = run_in_bin("ROOFMENU", "9\n");
    const std::string prompt = "を選択して下さい:";
    std::string menu = menu_only.out.substr(0, menu_only.out.find(prompt) + prompt.size());
    std::string end = menu_only.out.substr(menu.size());
    EXPECT_EQ(suite.out, menu + cone.out + menu + end) << (from_file ? "file" : "pipe");
    EXPECT_EQ(cone.exit_status, 0);
    EXPECT_EQ(suite.exit_status, 0);
    EXPECT_EQ(suite.err, "");
  }
}

TEST(Suite, FailedProgramReturnsToTheMenu) {
  Outcome suite = run_in_bin("ROOFMENU", "3\nabc\n9\n");
  EXPECT_EQ(suite.err, "\r\nCONEFULL(102) : run-time error F6103: READ(CON)\r\n\r\n");
  EXPECT_NE(suite.out.find(" Program END.\r\n"), std::string::npos);
  EXPECT_EQ(suite.exit_status, 0);
}

// Each menu entry starts its own program: a malformed first value makes it report under its name.
TEST(Suite, EveryMenuEntryStartsItsProgram) {
  const char* const names[] = {"CAPFULL", "CAPZONE", "CONEFULL", "CONECUT",
                               "VLTFULL", "VLTZONE", "RINGGBL",  "RINGVLT"};
  for (int choice = 1; choice <= 8; ++choice) {
    Outcome suite = run_in_bin("ROOFMENU", std::to_string(choice) + "\nabc\n9\n");
    EXPECT_EQ(suite.err, std::string("\r\n") + names[choice - 1] +
                             "(102) : run-time error F6103: READ(CON)\r\n\r\n")
        << choice;
    EXPECT_EQ(suite.exit_status, 0);
  }
}

}  // namespace
}  // namespace roof_test
