// Reports print for real through CUPS queues whose devices are files: with ROOF_PRINTER unset,
// CONEFULL's report goes through the suite's report filter and the spooler to a queue that takes
// PDF, and arrives as one page; through a raw spooler command, as its exact bytes. The queues are
// a scheduler's of the test's own (cups_queue.sh), or of the one that ROOF_TEST_CUPS names (.ci/run
// starts one there). A report filter that fails is a failing write.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tests/file_bytes.h"
#include "tests/pdf_words.h"
#include "tests/program_run.h"
#include "tests/report_records.h"

namespace roof_test {
namespace {

struct Shell {
  int status;
  std::string out;  // standard output and error together
};

Shell shell(const std::string& command) {
  Shell result{-1, ""};
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buf[512];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) result.out.append(buf, n);
  result.status = pclose(pipe);
  return result;
}

// Ends the scheduler this test started.
struct StopScheduler {
  std::string command;
  ~StopScheduler() {
    if (!command.empty()) shell(command);
  }
};

// The test's scheduler and its queues: "roof" takes any bytes and writes them to DIR/printed as
// they come; "roofpdf" takes PDF only and writes it to DIR/printed.pdf.
class Spooler : public testing::Test {
 protected:
  void SetUp() override {
    const char* shared = getenv("ROOF_TEST_CUPS");
    dir_ = shared != nullptr && shared[0] != '\0' ? shared : temp_dir();
    std::string script = std::string("sh ") + CUPS_QUEUE_SCRIPT + " ";
    stop_.command = shared != nullptr ? "" : script + "stop " + dir_;
    Shell started = shell(script + "start " + dir_);
    if (started.status != 0) GTEST_SKIP() << "no CUPS queue: " << started.out;
  }

  // CONEFULL's worked example printed with `env` on the queue `queue`, whose device is `device`;
  // what the device received, once the job is done.
  std::string print_conefull(const std::string& queue, const std::string& device,
                             std::vector<std::pair<std::string, std::string>> env,
                             std::vector<std::string> unset) {
    const std::string server = dir_ + "/cups.sock";
    unlink(device.c_str());
    roof_test::Run r;
    r.program = "CONEFULL.EXE";
    r.input = "1500\n600\n360\n1\n\n\n";
    r.unset = std::move(unset);
    r.env = std::move(env);
    r.env.insert(r.env.end(), {{"CUPS_SERVER", server}, {"PRINTER", queue}});
    Outcome o = run(r);
    EXPECT_EQ(o.exit_status, 0) << o.err;
    EXPECT_EQ(o.err, "");  // the spooler's job message stays off the console

    // The job is done when the queue has nothing left and the device file is there.
    std::string pending;
    bool done = false;
    for (int i = 0; i < 300 && !done; ++i) {
      pending = shell("LC_ALL=C CUPS_SERVER=" + server + " lpstat -o " + queue).out;
      done = pending.empty() && access(device.c_str(), F_OK) == 0;
      if (!done) usleep(100000);
    }
    EXPECT_TRUE(done) << "the job did not reach the device within 30 seconds; queue: " << pending
                      << "\n"
                      << file_bytes(dir_ + "/log/error_log");
    return file_bytes(device);
  }

  std::string dir_;
  StopScheduler stop_;
};

// The default binding: the report arrives as one PDF page with the Japanese text on its grid,
// from a UTF-8 console and from a Shift JIS one.
TEST_F(Spooler, DefaultBindingPrintsAPdfPage) {
  SKIP_WITHOUT_PDF_TOOLS();
  const std::vector<GridWord> expected =
      words_of_lines(report_lines(printer_bytes(conefull_report())));
  for (const char* lang : {"C.UTF-8", "C"}) {
    SCOPED_TRACE(lang);
    std::string printed = print_conefull("roofpdf", dir_ + "/printed.pdf", {{"LANG", lang}},
                                         {"ROOF_PRINTER", "ROOF_ENCODING"});
    ASSERT_EQ(printed.substr(0, 5), "%PDF-");
    std::string error;
    std::vector<PdfPage> pages = read_pdf_pages(printed, error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(page_shows(pages[0], expected));
  }
}

// A line printer's binding, a spooler command with the raw option, receives the printer bytes
// exactly, page eject and all.
TEST_F(Spooler, RawCommandPrintsTheBytes) {
  std::string printed =
      print_conefull("roof", dir_ + "/printed", {{"ROOF_PRINTER", "|lp -s -o raw"}}, {});
  EXPECT_EQ(printed, printer_bytes(conefull_report()));
  EXPECT_NE(printed.find("\r\n\f\b \r\r\n"), std::string::npos);  // the page eject, then the end
}

// The report filter that cannot print says why, and the program ends with the failure report
// for a failing write at its end; no CUPS is needed for the spooler not to be there.
TEST(DefaultBinding, FailingFilterIsAWriteFailure) {
  std::string no_fonts = temp_dir() + "/fonts.conf";
  std::ofstream(no_fonts) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  const struct {
    const char* name;
    std::pair<std::string, std::string> setting;
    std::string said;
  } cases[] = {
      {"no_spooler", {"PATH", "/nonexistent"}, "ROOFPDF: lp could not be started\n"},
      {"no_font",
       {"FONTCONFIG_FILE", no_fonts},
       "ROOFPDF: the font \"Noto Sans Mono CJK JP\" is not installed (fonts-noto-cjk)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    roof_test::Run r;
    r.program = "CONEFULL.EXE";
    r.input = "1500\n600\n360\n1\n\n\n";
    r.unset = {"ROOF_PRINTER"};
    r.env = {c.setting};
    Outcome o = run(r);
    EXPECT_EQ(o.exit_status, 1);
    EXPECT_EQ(o.err, c.said + "\r\nCONEFULL(402) : run-time error F6422: WRITE(PRN)\r\n\r\n");
  }
}

}  // namespace
}  // namespace roof_test
