// CONEFULL run as a whole program: typed lines in, exact console, error and printer bytes out.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/dialog_screens.h"

namespace roof_test {
namespace {

// These strings are built from top to bottom, so kTitle and kNotice must stay above kDialog, which
// joins them at start-up.
const std::string kTitle = "｢円錐屋根の面積計算｣（完全円錐形）(Version 1.00)";
const std::string kNotice = kMakerNotice;

// Extra settings such as ROOF_PRINTER go in through env, which is taken by value so that it can be
// moved on.
Outcome run_conefull(const std::string& typed,
                     std::vector<std::pair<std::string, std::string>> env = {}) {
  return run_typed("CONEFULL.EXE", typed, std::move(env));
}

// The screen up to and with the three prompts, each answered (the typed values are not echoed
// through a pipe).
const std::string kDialog = "\x1b[2J\r\n\r\n " + kTitle + "\r\n " + kNotice +
                            "\r\n\r\n 円錐半径 R(mm)を入力：" + "\r\n 円錐高さ H(mm)を入力：" +
                            "\r\n 円周方向角度(度)を入力：";
// Kept apart from kDialog because a refused answer repeats the question alone.
const std::string kQuestion =
    "\r\n 「計算条件」を印字しますか？\r\n  (1..印字する   2..印字しない): ";
const std::string kEnd = end_screen(" どれかのキーを押すとメニューに戻ります。");

TEST(ConeFullProgram, ReportOnTheConsole) {
  // The 2 picks the console, and the two empty lines answer the pause before the report and the
  // one at the end. The figures follow from the input: 1200/3000 = .400, the slant is sqrt(3000² +
  // 1200²) = 3231.099, the arc 2π·3000·90/360 = 4712.389, and the area π·3000·3231.099·90/360 =
  // 7.613 m2.
  Outcome o = run_conefull("3000\n1200\n90\n2\n\n\n");
  EXPECT_EQ(o.out, kDialog + kQuestion + kReadyPause + "\r\n\x1b[2J" + "\r\n\r\n " + kTitle +
                       "\r\n " + kNotice +
                       "\r\n\r\n *** 入力データ ***"
                       "\r\n\r\n     半径:  3000.000   高さ:  1200.000  働き:   180.500  (mm)"
                       "\r\n     円周方向角度： 90.000   (度)"
                       "\r\n"
                       "\r\n *** 計算結果 ***"
                       "\r\n\r\n     勾  配:      .400   (syosu)  勾配角度:21.8014   (deg.)"
                       "\r\n     斜  長:  3231.099   円周長さ:  4712.389   (mm)"
                       "\r\n     屋根面積:   7.613   (m2)"
                       "\r\n\f\b \r" +
                       kEnd);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.printer, "");
  EXPECT_EQ(o.exit_status, 0);
}

TEST(ConeFullProgram, ReportOnThePrinter) {
  // Half the size of the console test's cone but the full circle, so the area is again 7.613: a
  // quarter from the size, times four from the angle.
  Outcome o = run_conefull("1500\n600\n360\n1\n\n\n");
  EXPECT_EQ(o.out, kDialog + kQuestion + "\r\n 用紙をセットして下さい" + kReadyPause +
                       "\r\n\x1b[2J" + kEnd);
  // Unlike the console, the printer gets no screen clear and starts with one line end instead of
  // two; a last CR LF follows the page eject.
  EXPECT_EQ(o.printer, "\r\n " + kTitle + "\r\n " + kNotice +
                           "\r\n\r\n *** 入力データ ***"
                           "\r\n\r\n     半径:  1500.000   高さ:   600.000  働き:   180.500  (mm)"
                           "\r\n     円周方向角度：360.000   (度)"
                           "\r\n"
                           "\r\n *** 計算結果 ***"
                           "\r\n\r\n     勾  配:      .400   (syosu)  勾配角度:21.8014   (deg.)"
                           "\r\n     斜  長:  1615.549   円周長さ:  9424.778   (mm)"
                           "\r\n     屋根面積:   7.613   (m2)"
                           "\r\n\f\b \r\r\n");
  EXPECT_EQ(o.exit_status, 0);
}

// The report records for one roof, each field as the report prints it.
std::vector<Record> report(const char* R, const char* H, const char* A, const char* S,
                           const char* D, const char* L, const char* C, const char* AREA) {
  // The first character of a record is its carriage control: '0' leaves a blank line before the
  // text, ' ' starts the next line and '1' ejects the page. Arguments must arrive padded to their
  // full field width, for example 10 characters for R and 7 for A, because nothing is padded here.
  std::vector<Record> r = banner_records(kTitle);
  std::vector<Record> body = {
      {'0', " *** 入力データ ***"},
      {'0', std::string("     半径:") + R + "   高さ:" + H + "  働き:   180.500  (mm)"},
      {' ', std::string("     円周方向角度：") + A + "   (度)"},
      {' ', ""},
      {' ', " *** 計算結果 ***"},
      {'0', std::string("     勾  配:   ") + S + "   (syosu)  勾配角度:" + D + "   (deg.)"},
      {' ', std::string("     斜  長:") + L + "   円周長さ:" + C + "   (mm)"},
      {' ', std::string("     屋根面積:") + AREA + "   (m2)"},
      {'1', ""},
  };
  r.insert(r.end(), body.begin(), body.end());
  return r;
}

struct PrintedCase {
  // Must end with a line end and leave out the print answer, which expect_printed appends.
  const char* typed;  // the three values, one a line
  std::vector<Record> records;
};

TEST(ConeFullProgram, PrintedResults) {
  // The last digits are the program's own and cannot be replaced by exact results: 2π·1500·720/360
  // is 18849.556, yet 18849.560 is printed. An angle above 360 is accepted and simply doubles the
  // area to 15.226. A value too wide becomes asterisks over its whole field: 1000.000 needs 8
  // characters where the slope has 7, while 200000.000 just fits its 10.
  const PrintedCase cases[] = {
      {"3000\n1200\n90\n", report("  3000.000", "  1200.000", " 90.000", "   .400", "21.8014",
                                  "  3231.099", "  4712.389", "   7.613")},
      {"1500\n600\n720\n", report("  1500.000", "   600.000", "720.000", "   .400", "21.8014",
                                  "  1615.549", " 18849.560", "  15.226")},
      {"1000\n100.0001\n360\n", report("  1000.000", "   100.000", "360.000", "   .100", " 5.7106",
                                       "  1004.988", "  6283.186", "   3.157")},
      // Values wider than their fields: a slope of 1000 or more, an angle of 1000 or more, a
      // length of 1000000 mm or more, an area of 10000 m2 or more.
      {"1\n1000\n1000\n", report("     1.000", "  1000.000", "*******", "*******", "89.9427",
                                 "  1000.000", "    17.453", "    .009")},
      {"1000000\n200000\n360\n", report("**********", "200000.000", "360.000", "   .200", "11.3099",
                                        "**********", "**********", "********")},
  };
  for (const PrintedCase& c : cases) expect_printed("CONEFULL.EXE", c.typed, c.records);
}

TEST(ConeFullProgram, RefusedValuesAskTheSamePromptAgain) {
  // 0, a negative value, an empty line and 1E-50 (0 as a 32-bit real) at the radius; a height of
  // a tenth of the radius; then the print question answered 3, 0 and -2 before 2.
  Outcome o = run_conefull("0\n-5\n\n1E-50\n1000\n100\n100.0001\n360\n3\n0\n-2\n2\n\n\n");
  // The blank line above the first radius prompt is not part of the repeated text, so it is added
  // once below.
  std::string radius = "\r\n 円錐半径 R(mm)を入力：", height = "\r\n 円錐高さ H(mm)を入力：";
  // Four refused radii give five radius prompts, the height of 100 gives two height prompts, and
  // three refused answers give four questions. Only this start is compared, since the report
  // follows it.
  std::string expected_start = "\x1b[2J\r\n\r\n " + kTitle + "\r\n " + kNotice + "\r\n" + radius +
                               radius + radius + radius + radius + height + height +
                               "\r\n 円周方向角度(度)を入力：" + kQuestion + kQuestion + kQuestion +
                               kQuestion + kReadyPause;
  EXPECT_EQ(o.out.substr(0, expected_start.size()), expected_start);
  // The height must exceed a tenth of the radius: 100.0001 passes where 100 did not, and atan(.1)
  // is 5.7106 degrees.
  EXPECT_NE(o.out.find("勾配角度: 5.7106"), std::string::npos);
  EXPECT_EQ(o.exit_status, 0);
}

struct FailureCase {
  const char* typed;
  const char* err;
  int exit_status;
  // An empty string demands that nothing was printed; nullptr leaves the printer unchecked.
  const char* printer;
};

TEST(ConeFullProgram, FailuresEndTheProgramWithTheirReport) {
  // The number in parentheses tells how far the run came: 102, 103 and 105 are the three values,
  // 301 the print question, 302 and 401 the pauses. 1E39 exceeds the largest 32-bit real, about
  // 3.4E38. In the last case each value is readable but H/R is 1E40; its input stops after the
  // angle, so the overflow must come before the question is read, or F6501 would appear instead.
  const FailureCase cases[] = {
      {"abc\n", "\r\nCONEFULL(102) : run-time error F6103: READ(CON)\r\n\r\n", 1, ""},
      {"1000\n１２\n", "\r\nCONEFULL(103) : run-time error F6103: READ(CON)\r\n\r\n", 1, ""},
      {"1000\n500\n..5\n", "\r\nCONEFULL(105) : run-time error F6102: READ(CON)\r\n\r\n", 1, ""},
      {"1E39\n", "\r\nCONEFULL(102) : run-time error F6104: READ(CON)\r\n\r\n", 1, ""},
      {"1000\n500\n", "\r\nCONEFULL(105) : run-time error F6501: READ(CON)\r\n\r\n", 1, ""},
      {"1000\n\x1a\n", "\r\nCONEFULL(103) : run-time error F6501: READ(CON)\r\n\r\n", 1, ""},
      {"1000\n500\n90\nx\n", "\r\nCONEFULL(301) : run-time error F6101: READ(CON)\r\n\r\n", 1, ""},
      {"1000\n500\n90\n1.0\n", "\r\nCONEFULL(301) : run-time error F6101: READ(CON)\r\n\r\n", 1,
       ""},
      {"1000\n500\n90\n2\n", "\r\nCONEFULL(302) : run-time error F6501: READ(CON)\r\n\r\n", 1, ""},
      {"1000\n500\n90\n1\n\n", "\r\nCONEFULL(401) : run-time error F6501: READ(CON)\r\n\r\n", 1,
       nullptr},
      {"1E-30\n1E10\n90\n",
       "\r\nCONEFULL(203) : run-time error M6104: MATH\r\n- floating-point error: overflow\r\n",
       132, ""},
  };
  for (const FailureCase& c : cases) {
    Outcome o = run_conefull(c.typed);
    EXPECT_EQ(o.err, c.err) << c.typed;
    EXPECT_EQ(o.exit_status, c.exit_status) << c.typed;
    // At 401 the report has already gone out, so that case cannot expect an empty printer.
    if (c.printer != nullptr) {
      EXPECT_EQ(o.printer, c.printer) << c.typed;
    }
  }
}

// The prompt's line is still open when the program ends, so it is ended with CR LF.
TEST(ConeFullProgram, MalformedValueStopsBeforeAnythingElseIsShown) {
  Outcome o = run_conefull("abc\n");
  // kDialog does not fit here because it holds all three prompts, and the run ends at the first.
  EXPECT_EQ(o.out, "\x1b[2J\r\n\r\n " + kTitle + "\r\n " + kNotice +
                       "\r\n\r\n 円錐半径 R(mm)を入力：\r\n");
}

TEST(ConeFullProgram, PauseRunsATypedCommand) {
  SKIP_FOR_WINDOWS_PROGRAMS(
      "a POSIX shell pause command; the Windows tests run one through cmd.exe");
  // "ab" and longer lines run as commands; "x" and "x   " only continue.
  Outcome o = run_conefull("3000\n1200\n90\n2\necho first\nx   \n");
  std::size_t first = o.out.find("first\n");
  std::size_t report = o.out.find("*** 計算結果 ***");
  // Stops the test here, because a position that was not found is the largest size_t and would
  // make the comparison below meaningless.
  ASSERT_NE(first, std::string::npos);
  EXPECT_LT(first, report);  // the command ran before the screen was cleared for the report
  o = run_conefull("3000\n1200\n90\n2\n\necho last   \n");
  // The bare line feed after "last" comes from the shell, not the program. The order holds only if
  // the program's own text is written out before the command starts.
  EXPECT_NE(o.out.find("\r\n どれかのキーを押すとメニューに戻ります。\r\nlast\n"
                       "\r\nStop - Program terminated.\r\n\r\n"),
            std::string::npos);
  EXPECT_EQ(o.exit_status, 0);
}

TEST(ConeFullProgram, TypedAheadLinesStayForTheCommand) {
  SKIP_FOR_WINDOWS_PROGRAMS(
      "a POSIX shell pause command; the Windows tests run one through cmd.exe");
  // The command at the pause reads the next typed line itself.
  Outcome o = run_conefull("3000\n1200\n90\n2\nread line; echo got:$line\nhello\n\n");
  EXPECT_NE(o.out.find("got:hello\n"), std::string::npos);
  EXPECT_EQ(o.exit_status, 0);
}

TEST(ConeFullProgram, HostileLinesNeverCrash) {
  struct Case {
    // A std::string, because one case contains a NUL byte that would end a plain C string; that
    // case also passes its length of 2.
    std::string typed;
    const char* err;
  };
  // A CR before the line feed is tolerated, but one inside a line spoils the number. Of the 10000
  // nines only the ten columns of the field count, giving about 1E10, so the height of 2E9 is
  // above a tenth of it and is accepted.
  const Case cases[] = {
      {std::string("\0\n", 2), "F6103"},
      {"\r\n3000\r\n1200\r\n90\r\n2\r\n\r\n\r\n", nullptr},
      {"1\r2\n", "F6103"},
      {"\x82\n", "F6103"},
      {std::string(10000, '9') + "\n2E9\n90\n2\n\n\n", nullptr},
      {"3000\n1200\n90", "F6501"},  // the last line without its line end still counts
  };
  for (const Case& c : cases) {
    Outcome o = run_conefull(c.typed);
    EXPECT_FALSE(o.timed_out);
    EXPECT_EQ(o.signal, 0);
    if (c.err == nullptr) {
      EXPECT_EQ(o.exit_status, 0) << o.err;
    } else {
      EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
      EXPECT_EQ(o.exit_status, 1);
    }
  }
}

TEST(ConeFullProgram, PrinterFailures) {
  SKIP_FOR_WINDOWS_PROGRAMS(
      "POSIX shell printer commands; the Windows tests run them through cmd.exe");
  Outcome o = run_conefull("3000\n1200\n90\n1\n\n\n", {{"ROOF_PRINTER", "/dev/full"}});
  EXPECT_EQ(o.err, "\r\nCONEFULL(311) : run-time error F6422: WRITE(PRN)\r\n\r\n");
  EXPECT_EQ(o.exit_status, 1);
  // A leading | makes the rest a shell command. This one ends without reading, and the statement
  // that notices it depends on timing, so only the code and operation are checked.
  o = run_conefull("3000\n1200\n90\n1\n\n\n", {{"ROOF_PRINTER", "|exit 3"}});
  EXPECT_NE(o.err.find("F6422: WRITE(PRN)"), std::string::npos);
  EXPECT_EQ(o.exit_status, 1);
  // Writing to a command that has gone must end in the error report, not in death by a signal.
  EXPECT_EQ(o.signal, 0);
  // A printer command receives the whole report.
  std::string file = temp_dir() + "/via-command";
  o = run_conefull("3000\n1200\n90\n1\n\n\n", {{"ROOF_PRINTER", "|cat > " + file}});
  EXPECT_EQ(o.exit_status, 0);
  Outcome direct = run_conefull("3000\n1200\n90\n1\n\n\n");
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(got, direct.printer);
}

}  // namespace
}  // namespace roof_test
