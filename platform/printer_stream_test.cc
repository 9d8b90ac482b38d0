// The printer stream bound to a command: what the command takes, leaves unread or never sees.
#include "platform/printer_stream.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "tests/file_bytes.h"

namespace platform {
namespace {

double now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

class CommandPrinter : public testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/printer-stream-XXXXXX";
    dir_ = mkdtemp(name);
  }
  void TearDown() override {
    unsetenv("ROOF_PRINTER");
    std::filesystem::remove_all(dir_);
  }
  PrinterStream open_on(const std::string& command) {
    setenv("ROOF_PRINTER", ("|" + command).c_str(), 1);
    PrinterStream printer;
    EXPECT_EQ(open_printer(printer), 0);
    return printer;
  }
  std::string dir_;
};

// More than a pipe holds, so that the writer has to wait for the command to read.
const std::string kLongReport(1 << 20, 'x');

TEST_F(CommandPrinter, TakesEverythingFromASlowReader) {
  PrinterStream printer = open_on("sleep 0.3; cat > " + dir_ + "/got");
  EXPECT_EQ(write_printer(printer, kLongReport), 0);
  EXPECT_EQ(close_printer(printer), 0);
  EXPECT_EQ(roof_test::file_bytes(dir_ + "/got"), kLongReport);
}

// Bytes in the pipe when the command ends well without reading them did not print.
TEST_F(CommandPrinter, BytesLeftUnreadAreAFailure) {
  PrinterStream printer = open_on("sleep 0.2");
  EXPECT_EQ(write_printer(printer, "report\r\n"), 0);
  EXPECT_EQ(close_printer(printer), EPIPE);
  printer = open_on("head -c 3 > " + dir_ + "/got");
  EXPECT_EQ(write_printer(printer, "report\r\n"), 0);
  EXPECT_EQ(close_printer(printer), EPIPE);
  EXPECT_EQ(roof_test::file_bytes(dir_ + "/got"), "rep");
}

// A command that has ended takes no more bytes: the write fails instead of waiting for room.
TEST_F(CommandPrinter, WriteToAnEndedCommandFailsWithoutWaiting) {
  PrinterStream printer = open_on("head -c 10 > /dev/null");
  double start = now();
  EXPECT_EQ(write_printer(printer, kLongReport), EPIPE);
  EXPECT_LT(now() - start, 5);
  EXPECT_EQ(close_printer(printer), EPIPE);
}

TEST_F(CommandPrinter, StatusOfTheCommandCounts) {
  PrinterStream printer = open_on("cat > /dev/null; exit 4");
  EXPECT_EQ(write_printer(printer, "report\r\n"), 0);
  EXPECT_EQ(close_printer(printer), kPrinterCommandFailed);
  printer = open_on("cat > /dev/null");
  EXPECT_EQ(write_printer(printer, "report\r\n"), 0);
  EXPECT_EQ(close_printer(printer), 0);
}

// The default binding runs the report filter from the folder of the program's own file, whatever
// the current folder and PATH hold: this test program's folder has none, so the open fails.
TEST_F(CommandPrinter, DefaultBindingTakesTheFilterBesideTheProgram) {
  std::string stand_in = dir_ + "/" + kReportFilter;
  std::ofstream(stand_in) << "#!/bin/sh\ncat > " << dir_ << "/got\n";
  std::filesystem::permissions(stand_in, std::filesystem::perms::owner_all);
  std::string path = getenv("PATH");
  std::filesystem::path folder = std::filesystem::current_path();
  setenv("PATH", (dir_ + ":" + path).c_str(), 1);
  std::filesystem::current_path(dir_);
  unsetenv("ROOF_PRINTER");
  PrinterStream printer;
  EXPECT_EQ(open_printer(printer), ENOENT);
  std::filesystem::current_path(folder);
  setenv("PATH", path.c_str(), 1);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/got"));
}

}  // namespace
}  // namespace platform
