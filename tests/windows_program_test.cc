// The Windows programs under Wine where Windows itself decides: the command interpreter cmd.exe
// runs a pause's command and a printer command, and ROOF_PRINTER=PRN (or LPT1) is the printer
// device.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/dialog_screens.h"
#include "tests/file_bytes.h"

namespace roof_test {
namespace {

const std::string kAnswers = "3000\n1200\n90\n1\n\n\n";  // a CONEFULL run that prints its report

// The Windows name of a path of this machine: Wine's drive Z: is its root folder.
std::string windows_path(const std::string& path) {
  std::string windows = "Z:";
  for (char c : path) windows.push_back(c == '/' ? '\\' : c);
  return windows;
}

Outcome run_conefull(const std::string& typed,
                     std::vector<std::pair<std::string, std::string>> env = {}) {
  return run_typed("CONEFULL.EXE", typed, std::move(env));
}

TEST(WindowsPause, TypedCommandRunsThroughCmdInPlace) {
  Outcome o = run_conefull("3000\n1200\n90\n2\necho first\nx   \n");
  std::size_t first = o.out.find("\r\nfirst\r\n");
  ASSERT_NE(first, std::string::npos) << o.out;
  EXPECT_LT(first, o.out.find("*** 計算結果 ***"));  // before the screen is cleared for the report
  o = run_conefull("3000\n1200\n90\n2\n\necho last   \n");
  EXPECT_NE(o.out.find("\r\n どれかのキーを押すとメニューに戻ります。\r\nlast\r\n"
                       "\r\nStop - Program terminated.\r\n\r\n"),
            std::string::npos)
      << o.out;
  EXPECT_EQ(o.exit_status, 0);
}

TEST(WindowsPrinter, CommandThroughCmdReceivesTheWholeReport) {
  std::string copy = temp_dir() + "/via-command";
  std::string printer = "|";
  printer.append(windows_path(ROOF_STDIN_COPY)).append(" ").append(windows_path(copy));
  Outcome o = run_conefull(kAnswers, {{"ROOF_PRINTER", printer}});
  EXPECT_EQ(o.exit_status, 0) << o.err;
  Outcome direct = run_conefull(kAnswers);
  EXPECT_FALSE(direct.printer.empty());
  EXPECT_EQ(file_bytes(copy), direct.printer);
}

TEST(WindowsPrinter, CommandThatFailsOrLosesTheReportIsF6422) {
  for (const char* command : {"|exit 3", "|rem takes nothing"}) {
    SCOPED_TRACE(command);
    Outcome o = run_conefull(kAnswers, {{"ROOF_PRINTER", command}});
    EXPECT_NE(o.err.find("F6422: WRITE(PRN)\r\n\r\n"), std::string::npos) << o.err;
    EXPECT_EQ(o.exit_status, 1);
  }
}

// Wine binds LPT1 (and so PRN) to what the prefix's dosdevices/lpt1 names, here a file: the
// device takes the raw printer bytes, as a line printer on the port or one that "net use" maps.
TEST(WindowsPrinter, PrnAndLpt1AreTheDevice) {
  Outcome direct = run_conefull(kAnswers);
  EXPECT_FALSE(direct.printer.empty());
  for (const char* device_name : {"PRN", "LPT1"}) {
    SCOPED_TRACE(device_name);
    std::string device = temp_dir() + "/lpt1";
    std::ofstream(device, std::ios::binary).flush();
    std::filesystem::path link = std::filesystem::path(ROOF_WINE_PREFIX) / "dosdevices" / "lpt1";
    std::filesystem::remove(link);
    std::filesystem::create_symlink(device, link);
    Outcome o = run_conefull(kAnswers, {{"ROOF_PRINTER", device_name}});
    std::filesystem::remove(link);
    EXPECT_EQ(o.exit_status, 0) << o.err;
    EXPECT_EQ(file_bytes(device), direct.printer);
  }
}

}  // namespace
}  // namespace roof_test
