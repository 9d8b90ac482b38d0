// The default printer binding prints for real: CONEFULL's report, with ROOF_PRINTER unset, goes
// through the system's print spooler to a CUPS queue whose device is a file, and arrives there
// byte for byte with its page eject. The queue is a scheduler of the test's own (cups_queue.sh),
// or the one that ROOF_TEST_CUPS names (.ci/run starts one there).
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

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

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Ends the scheduler this test started.
struct StopScheduler {
  std::string command;
  ~StopScheduler() {
    if (!command.empty()) shell(command);
  }
};

TEST(Spooler, DefaultBindingPrintsThroughCups) {
  const char* shared = getenv("ROOF_TEST_CUPS");
  std::string dir = shared != nullptr && shared[0] != '\0' ? shared : temp_dir();
  std::string script = std::string("sh ") + CUPS_QUEUE_SCRIPT + " ";
  StopScheduler stop{shared != nullptr ? "" : script + "stop " + dir};
  Shell started = shell(script + "start " + dir);
  if (started.status != 0) GTEST_SKIP() << "no CUPS queue: " << started.out;

  const std::string device = dir + "/printed";
  const std::string server = dir + "/cups.sock";
  unlink(device.c_str());
  roof_test::Run r;
  r.program = "CONEFULL.EXE";
  r.input = "1500\n600\n360\n1\n\n\n";
  r.unset = {"ROOF_PRINTER"};
  r.env = {{"CUPS_SERVER", server}, {"PRINTER", "roof"}};
  Outcome o = run(r);
  ASSERT_EQ(o.exit_status, 0) << o.err;
  EXPECT_EQ(o.err, "");  // the spooler's job message stays off the console

  // The job is done when the queue has nothing left and the device file is there.
  std::string pending;
  bool done = false;
  for (int i = 0; i < 300 && !done; ++i) {
    pending = shell("LC_ALL=C CUPS_SERVER=" + server + " lpstat -o roof").out;
    done = pending.empty() && access(device.c_str(), F_OK) == 0;
    if (!done) usleep(100000);
  }
  ASSERT_TRUE(done) << "the job did not reach the device within 30 seconds; queue: " << pending
                    << "\n"
                    << slurp(dir + "/log/error_log");

  std::string printed = slurp(device);
  EXPECT_EQ(printed, printer_bytes(conefull_report()));
  EXPECT_NE(printed.find("\r\n\f\b \r\r\n"), std::string::npos);  // the page eject, then the end
}

}  // namespace
}  // namespace roof_test
