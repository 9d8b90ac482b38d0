// CONEFULL under injected faults: input that ends at each read, printers that fail. Each run ends
// with its failure report and exit status, never by a signal or by the harness's time limit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/program_run.h"

namespace roof_test {
namespace {

constexpr const char* kPrinterAnswers = "3000\n1200\n90\n1\n\n\n";

Outcome run_conefull(const std::string& typed, bool stdin_as_file,
                     std::vector<std::pair<std::string, std::string>> env = {}) {
  Run r;
  r.program = "CONEFULL.EXE";
  r.input = typed;
  r.stdin_as_file = stdin_as_file;
  r.env = std::move(env);
  return run(r);
}

std::string end_of_input_report(int statement) {
  return "\r\nCONEFULL(" + std::to_string(statement) +
         ") : run-time error F6501: READ(CON)\r\n\r\n";
}

// The typed lines run out before each read of the dialog, the print question and the pauses, with
// standard input a pipe and a file.
TEST(ConeFullFaults, EndOfInputAtEveryRead) {
  struct Case {
    const char* typed;
    int statement;
  };
  const Case cases[] = {
      {"", 102},
      {"3000\n", 103},
      {"3000\n1200\n", 105},
      {"3000\n1200\n90\n", 301},
      {"3000\n1200\n90\n2\n", 302},
      {"3000\n1200\n90\n2\n\n", 401},
      {"3000\n1200\n90\n1\n", 302},
      {"3000\n1200\n90\n1\n\n", 401},
  };
  for (bool from_file : {false, true}) {
    for (const Case& c : cases) {
      Outcome o = run_conefull(c.typed, from_file);
      EXPECT_EQ(o.err, end_of_input_report(c.statement)) << c.typed << " file " << from_file;
      EXPECT_EQ(o.exit_status, 1) << c.typed;
      EXPECT_EQ(o.signal, 0) << c.typed;
      EXPECT_FALSE(o.timed_out) << c.typed;
    }
  }
}

// Input that ends at the last pause still leaves the whole report on the printer.
TEST(ConeFullFaults, EndOfInputAfterTheReportKeepsItPrinted) {
  Outcome whole = run_conefull(kPrinterAnswers, false);
  ASSERT_EQ(whole.exit_status, 0);
  ASSERT_FALSE(whole.printer.empty());
  Outcome cut = run_conefull("3000\n1200\n90\n1\n\n", false);
  EXPECT_EQ(cut.exit_status, 1);
  EXPECT_EQ(cut.printer, whole.printer);
}

TEST(ConeFullFaults, PrinterThatCannotTakeTheReport) {
  SKIP_FOR_WINDOWS_PROGRAMS("printer commands killed by a signal");
  std::string folder = temp_dir() + "/printer-folder";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  struct Case {
    std::string binding;
    const char* err;  // the whole report, or its code when the failing statement depends on timing
  };
  const Case cases[] = {
      // A folder cannot be opened for writing: the open fails when the printer is chosen.
      {folder, "\r\nCONEFULL(302) : run-time error F6422: WRITE(PRN)\r\n\r\n"},
      // A command that takes a few bytes and is killed: a write or the close finds it.
      {"|head -c 100 >/dev/null; kill -KILL $$", "F6422: WRITE(PRN)\r\n\r\n"},
      {"|kill -KILL $$", "F6422: WRITE(PRN)\r\n\r\n"},
  };
  for (const Case& c : cases) {
    Outcome o = run_conefull(kPrinterAnswers, false, {{"ROOF_PRINTER", c.binding}});
    EXPECT_NE(o.err.find(c.err), std::string::npos) << c.binding << ": " << o.err;
    EXPECT_EQ(o.exit_status, 1) << c.binding;
    EXPECT_EQ(o.signal, 0) << c.binding;
    EXPECT_FALSE(o.timed_out) << c.binding;
  }
}

}  // namespace
}  // namespace roof_test
