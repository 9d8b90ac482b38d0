// The Windows programs printing for real on the print spooler's printer under Wine, with
// ROOF_PRINTER unset: Wine hands the job to a CUPS queue of the tests' own as PostScript
// (tests/wine_printer.sh sets the queue and the prefix up), and the job is read back glyph by
// glyph through the font's character map: its pages, and every word of each report at its column
// and line. Also the failures: no default printer, a printer that cannot be opened, a printer
// that refuses the job; and PRN still the device.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/dialog_screens.h"
#include "tests/file_bytes.h"
#include "tests/pdf_words.h"
#include "tests/program_run.h"
#include "tests/ps_glyphs.h"
#include "tests/report_records.h"
#include "tests/worked_examples.h"

namespace roof_test {
namespace {

using Env = std::vector<std::pair<std::string, std::string>>;
namespace fs = std::filesystem;

const std::string kDir = ROOF_WINE_PRINTER_DIR;  // tests/wine_printer.sh's folder
const std::string kFont = "IPAGothic";           // what the prefix draws "MS Gothic" with

std::string shell(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return out;
  char buf[512];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  pclose(pipe);
  return out;
}

// The documents of the jobs the scheduler has taken so far, in job order.
std::vector<std::string> job_files() {
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(kDir + "/spool")) {
    std::string name = entry.path().filename().string();
    if (name.starts_with("d") && name.ends_with("-001")) files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Runs reg.exe in the printer tests' prefix; its output.
std::string prefix_reg(const std::string& arguments) {
  return shell("ROOF_TEST_WINEPREFIX=" + kDir + "/prefix CUPS_SERVER=" + kDir + "/cups.sock " +
               ROOF_EMULATOR + " reg " + arguments);
}

class WindowsDefaultPrinter : public testing::Test {
 protected:
  void SetUp() override {
    if (access((kDir + "/ready").c_str(), F_OK) != 0)
      GTEST_SKIP() << "no Windows printer: " << file_bytes(kDir + "/why");
    if (!font_.error().empty()) GTEST_SKIP() << font_.error();
  }

  // `program` run in the printer tests' prefix with ROOF_PRINTER unset, `typed` typed, and the
  // documents of the jobs it printed, once the scheduler has them all.
  Outcome print(const std::string& program, const std::string& typed, Env env,
                std::vector<std::string>& jobs) {
    std::size_t before = job_files().size();
    roof_test::Run r;
    r.program = program;
    r.input = typed;
    r.unset = {"ROOF_PRINTER", "PRINTER"};
    r.env = {{"CUPS_SERVER", kDir + "/cups.sock"}, {"ROOF_TEST_WINEPREFIX", kDir + "/prefix"}};
    r.env.insert(r.env.end(), env.begin(), env.end());  // a case's own settings win
    r.timeout_seconds = 60;
    Outcome o = run(r);
    std::string pending;
    for (int i = 0; i < 100; ++i) {
      pending = shell("LC_ALL=C CUPS_SERVER=" + kDir + "/cups.sock lpstat -o");
      if (pending.empty()) break;
      usleep(100000);
    }
    EXPECT_EQ(pending, "") << "jobs still queued after 10 seconds";
    std::vector<std::string> files = job_files();
    jobs.clear();
    for (std::size_t i = before; i < files.size(); ++i) jobs.push_back(file_bytes(files[i]));
    return o;
  }

  // The pages of a job; a job that cannot be read is a test failure.
  std::vector<PsPage> pages_of(const std::string& job) {
    std::string error;
    std::vector<PsPage> pages = read_ps_pages(job, error);
    EXPECT_EQ(error, "");
    return pages;
  }

  FontGlyphs font_{kFont};
};

// Every program's worked report is one job of one page with every word on its grid place, as the
// file binding receives its bytes; CONEFULL's page is kept as a picture in the build folder.
TEST_F(WindowsDefaultPrinter, EveryWorkedReportIsOnePageOnTheGrid) {
  for (const WorkedExample& example : worked_examples()) {
    SCOPED_TRACE(example.name);
    std::vector<std::string> jobs;
    Outcome o = print(example.file(), typed_lines(example), {}, jobs);
    EXPECT_EQ(o.exit_status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out, baseline(example).out);  // the console's bytes are the file binding's
    ASSERT_EQ(jobs.size(), 1u);
    std::vector<PsPage> pages = pages_of(jobs[0]);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(
        ps_page_shows(pages[0], words_of_lines(report_lines(baseline(example).printer)), font_));
    if (example.name == "CONEFULL") {
      std::string ps = kDir + "/CONEFULL.ps";
      std::ofstream(ps, std::ios::binary) << jobs[0];
      EXPECT_EQ(system(("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r100 -sOutputFile=" +
                        std::string(ROOF_PAGE_PICTURE) + " " + ps + " >/dev/null 2>&1")
                           .c_str()),
                0);
    }
  }
}

// Three reports printed in one menu session are three jobs of a page each, every one its own
// report: nothing of one report lands on the page of another.
TEST_F(WindowsDefaultPrinter, ThreeReportsAreThreePages) {
  const std::vector<std::string> rows = {"1500\n600\n360\n", "3000\n1200\n90\n", "1000\n500\n45\n"};
  std::string session;
  for (const std::string& row : rows) session += "3\n" + row + "1\n\n\n";
  std::vector<std::string> jobs;
  Outcome o = print("ROOFMENU.EXE", session + "9\n", {}, jobs);
  EXPECT_EQ(o.exit_status, 0) << o.err;
  ASSERT_EQ(jobs.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    Outcome one = run_typed("CONEFULL.EXE", rows[i] + "1\n\n\n");
    std::vector<PsPage> pages = pages_of(jobs[i]);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(ps_page_shows(pages[0], words_of_lines(report_lines(one.printer)), font_));
  }
}

const char* const kDefaultPrinterKey =
    "'HKCU\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows'";

// A printer that is not there is found at the open, before the paper prompt; one that refuses the
// job, at the program's end. Each says why, then the failure report of a failing write.
TEST_F(WindowsDefaultPrinter, FailuresSayWhyAndAreF6422) {
  const WorkedExample& conefull = worked_examples()[2];
  ASSERT_EQ(conefull.name, "CONEFULL");
  const std::string before_open = screen_before(conefull, conefull.line_of(301));
  const struct {
    const char* name;
    Env env;
    std::string err;
    bool at_open;
  } cases[] = {
      {"no_default_printer",
       {{"CUPS_SERVER", kDir + "/no-scheduler.sock"}},
       "no default printer is set in Windows (or name one with PRINTER)\r\n" +
           write_failure(conefull, 302, "F6422", "PRN"),
       true},
      {"no_such_printer",
       {{"PRINTER", "nosuchprinter"}},
       "the printer \"nosuchprinter\" cannot be opened (Windows error 1801)\r\n" +
           write_failure(conefull, 302, "F6422", "PRN"),
       true},
      {"printer_refuses_the_job",
       {{"PRINTER", "roofrefuses"}},
       "the printer \"roofrefuses\" did not take the job (EndDoc, Windows error 6)\r\n" +
           write_failure(conefull, 402, "F6422", "PRN"),
       false},
  };
  // Windows keeps its default printer as the "Device" of this key: taken away for the first case,
  // with no scheduler for Wine to take one from, and given back after it.
  std::string device = prefix_reg(std::string("query ") + kDefaultPrinterKey + " /v Device");
  std::size_t value = device.find("REG_SZ");
  ASSERT_NE(value, std::string::npos) << device;
  device = device.substr(device.find_first_not_of(' ', value + 6));
  device = device.substr(0, device.find_first_of("\r\n"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool no_default = c.name == std::string("no_default_printer");
    if (no_default) prefix_reg(std::string("delete ") + kDefaultPrinterKey + " /v Device /f");
    std::vector<std::string> jobs;
    Outcome o = print("CONEFULL.EXE", typed_lines(conefull), c.env, jobs);
    if (no_default)
      prefix_reg(std::string("add ") + kDefaultPrinterKey + " /v Device /t REG_SZ /d '" + device +
                 "' /f");
    EXPECT_EQ(o.err, c.err);
    EXPECT_EQ(o.exit_status, 1);
    EXPECT_TRUE(jobs.empty());
    if (c.at_open) {
      // The dialog up to the print question, and not a byte of the paper prompt after it.
      ASSERT_GE(o.out.size(), before_open.size());
      EXPECT_EQ(o.out.substr(0, before_open.size()), before_open);
      EXPECT_LE(o.out.size() - before_open.size(), 2u) << o.out.substr(before_open.size());
    } else {
      EXPECT_EQ(o.out, baseline(conefull).out);
    }
  }
}

// The page takes characters, not bytes: a UTF-8 console and ROOF_PRINTER_ENCODING=utf-8, which
// change the bytes a device receives, leave the page as it is.
TEST_F(WindowsDefaultPrinter, PrinterEncodingLeavesThePageAlone) {
  const WorkedExample& conefull = worked_examples()[2];
  std::vector<std::string> jobs;
  Outcome o = print(conefull.file(), typed_lines(conefull),
                    {{"ROOF_ENCODING", "utf-8"}, {"ROOF_PRINTER_ENCODING", "utf-8"}}, jobs);
  EXPECT_EQ(o.exit_status, 0) << o.err;
  ASSERT_EQ(jobs.size(), 1u);
  std::vector<PsPage> pages = pages_of(jobs[0]);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(
      ps_page_shows(pages[0], words_of_lines(report_lines(baseline(conefull).printer)), font_));
}

// A font that Windows substitutes for "MS Gothic" with advances of its own, here the proportional
// IPAPGothic, still puts every character on its column: each one is placed by the grid.
TEST_F(WindowsDefaultPrinter, ProportionalStandInKeepsTheColumns) {
  FontGlyphs proportional("IPAPGothic");
  if (!proportional.error().empty()) GTEST_SKIP() << proportional.error();
  const std::string replacements =
      "'HKCU\\Software\\Wine\\Fonts\\Replacements' /v 'MS Gothic' /t REG_SZ /d ";
  prefix_reg("add " + replacements + "IPAPGothic /f");
  const WorkedExample& conefull = worked_examples()[2];
  std::vector<std::string> jobs;
  Outcome o = print(conefull.file(), typed_lines(conefull), {}, jobs);
  prefix_reg("add " + replacements + kFont + " /f");
  EXPECT_EQ(o.exit_status, 0) << o.err;
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_NE(jobs[0].find("/FontName /IPAPGothic"), std::string::npos);
  std::vector<PsPage> pages = pages_of(jobs[0]);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(ps_page_shows(pages[0], words_of_lines(report_lines(baseline(conefull).printer)),
                            proportional));
}

}  // namespace
}  // namespace roof_test
