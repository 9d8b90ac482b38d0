// VLTZONE run as a whole program: typed lines in, exact console, error and printer bytes out.
#include <gtest/gtest.h>

#include "tests/dialog_screens.h"

namespace roof_test {
namespace {

const std::string kTitle = "｢アーチ屋根の面積計算｣（頂部欠けｱｰﾁ）(Version 1.00)";
const std::string kNotice = kMakerNotice;

Outcome run_vltzone(const std::string& typed) {
  return run_typed("VLTZONE.EXE", typed);
}

// The screen up to and with the five prompts, each answered (the typed values are not echoed
// through a pipe).
const std::string kDialog = "\x1b[2J\r\n\r\n " + kTitle + "\r\n " + kNotice +
                            "\r\n"
                            "\r\n 下側・半弦長 L1(mm)を入力: "
                            "\r\n 上側・半弦長 L2(mm)を入力: "
                            "\r\n 高 さ H(mm)を入力: "
                            "\r\n 桁行長さ L0(mm)を入力: "
                            "\r\n 板長さ L(mm)を入力: ";
const std::string kQuestion =
    "\r\n 「計算条件」の印字をしますか？\r\n  (1..印字する   2..印字しない): ";
const std::string kEnd = end_screen(" どれかのキーを押すとメニューに戻ります。");

TEST(VltZoneProgram, ReportOnTheConsole) {
  Outcome o = run_vltzone("5000\n2000\n1000\n10000\n3000\n2\n\n\n");
  EXPECT_EQ(o.out, kDialog + kQuestion + kReadyPause + "\r\n\x1b[2J" + "\r\n\r\n " + kTitle +
                       "\r\n " + kNotice +
                       "\r\n\r\n *** 入力データ ***"
                       "\r\n\r\n     下側半弦長:  5000.000   高さ:    1000.000   (mm)"
                       "\r\n     上側半弦長:  2000.000   (mm)"
                       "\r\n     働き幅:　　   182.000   板長:    3000.000   (mm)"
                       "\r\n     桁行長:　　 10000.000   (mm)"
                       "\r\n\r\n *** 計算結果 ***"
                       "\r\n\r\n     計算半径: 11180.340   流れ長さ:  3172.915   (mm)"
                       "\r\n     屋根面積:    63.458   (m2)(頂部を除く)"
                       "\r\n     屋根面積:   103.675   (m2)(頂部を含む)"
                       "\r\n\f\b \r" +
                       kEnd);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.printer, "");
  EXPECT_EQ(o.exit_status, 0);
}

// The eaves below the centre of the circle: the flow length runs from the cut down to them.
TEST(VltZoneProgram, ReportOnThePrinter) {
  Outcome o = run_vltzone("5000\n1000\n6000\n10000\n3000\n1\n\n\n");
  EXPECT_EQ(o.out, kDialog + kQuestion + "\r\n 用紙をセットして下さい" + kReadyPause +
                       "\r\n\x1b[2J" + kEnd);
  EXPECT_EQ(o.printer, "\r\n " + kTitle + "\r\n " + kNotice +
                           "\r\n\r\n *** 入力データ ***"
                           "\r\n\r\n     下側半弦長:  5000.000   高さ:    6000.000   (mm)"
                           "\r\n     上側半弦長:  1000.000   (mm)"
                           "\r\n     働き幅:　　   182.000   板長:    3000.000   (mm)"
                           "\r\n     桁行長:　　 10000.000   (mm)"
                           "\r\n\r\n *** 計算結果 ***"
                           "\r\n\r\n     計算半径:  5099.020   流れ長さ:  8009.521   (mm)"
                           "\r\n     屋根面積:   160.190   (m2)(頂部を除く)"
                           "\r\n     屋根面積:   180.321   (m2)(頂部を含む)"
                           "\r\n\f\b \r\r\n");
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.exit_status, 0);
}

// The report records for one roof, each field as the report prints it.
std::vector<Record> report(const char* L1, const char* L2, const char* H, const char* L0,
                           const char* L, const char* R, const char* F, const char* S1,
                           const char* S2) {
  std::vector<Record> r = banner_records(kTitle);
  std::vector<Record> body = {
      {'0', " *** 入力データ ***"},
      {'0', std::string("     下側半弦長:") + L1 + "   高さ:  " + H + "   (mm)"},
      {' ', std::string("     上側半弦長:") + L2 + "   (mm)"},
      {' ', std::string("     働き幅:　　   182.000   板長:  ") + L + "   (mm)"},
      {' ', std::string("     桁行長:　　") + L0 + "   (mm)"},
      {'0', " *** 計算結果 ***"},
      {'0', std::string("     計算半径:") + R + "   流れ長さ:" + F + "   (mm)"},
      {' ', std::string("     屋根面積:  ") + S1 + "   (m2)(頂部を除く)"},
      {' ', std::string("     屋根面積:  ") + S2 + "   (m2)(頂部を含む)"},
      {'1', ""},
  };
  r.insert(r.end(), body.begin(), body.end());
  return r;
}

struct PrintedCase {
  const char* typed;  // the five values, one a line
  std::vector<Record> records;
};

TEST(VltZoneProgram, PrintedResults) {
  const PrintedCase cases[] = {
      // The panel length shows in the input data and nowhere else.
      {"5000\n2000\n1000\n10000\n1\n",
       report("  5000.000", "  2000.000", "  1000.000", " 10000.000", "     1.000", " 11180.340",
              "  3172.915", "  63.458", " 103.675")},
      // Equal half-chords: the eaves lie below the centre, the cut as far above it.
      {"5000\n5000\n1000\n10000\n3000\n",
       report("  5000.000", "  5000.000", "  1000.000", " 10000.000", "  3000.000", "  5024.938",
              "  1001.662", "  20.033", " 167.880")},
      // Both edges below the centre, the cut the wider one.
      {"5000\n6000\n1000\n10000\n3000\n",
       report("  5000.000", "  6000.000", "  1000.000", " 10000.000", "  3000.000", "  7810.250",
              "  1416.152", "  28.323", " 382.211")},
      // The cut exactly at the level of the centre, the eaves below it.
      {"3000\n5000\n4000\n10000\n3000\n",
       report("  3000.000", "  5000.000", "  4000.000", " 10000.000", "  3000.000", "  5000.000",
              "  4636.476", "  92.730", " 249.809")},
      // Values wider than their fields: lengths of 1000000 mm or more, areas of 10000 m2 or more.
      {"1000000\n500000\n100000\n100000\n3000\n",
       report("**********", "500000.000", "100000.000", "100000.000", "  3000.000", "**********",
              "510278.800", "********", "********")},
  };
  for (const PrintedCase& c : cases) expect_printed("VLTZONE.EXE", c.typed, c.records);
}

TEST(VltZoneProgram, RefusedValuesAskTheSamePromptAgain) {
  // Each prompt refuses one value (0, a negative value, an empty line, 1E-50, 0); the print
  // question refuses -2 and 12 before 2.
  Outcome o = run_vltzone("0\n5000\n-1\n2000\n\n1000\n1E-50\n10000\n0\n3000\n-2\n12\n2\n\n\n");
  std::string expected_start = "\x1b[2J\r\n\r\n " + kTitle + "\r\n " + kNotice + "\r\n" +
                               "\r\n 下側・半弦長 L1(mm)を入力: \r\n 下側・半弦長 L1(mm)を入力: " +
                               "\r\n 上側・半弦長 L2(mm)を入力: \r\n 上側・半弦長 L2(mm)を入力: " +
                               "\r\n 高 さ H(mm)を入力: \r\n 高 さ H(mm)を入力: " +
                               "\r\n 桁行長さ L0(mm)を入力: \r\n 桁行長さ L0(mm)を入力: " +
                               "\r\n 板長さ L(mm)を入力: \r\n 板長さ L(mm)を入力: " + kQuestion +
                               kQuestion + kQuestion + kReadyPause;
  EXPECT_EQ(o.out.substr(0, expected_start.size()), expected_start);
  EXPECT_NE(o.out.find("流れ長さ:  3172.915   (mm)"), std::string::npos);
  EXPECT_EQ(o.exit_status, 0);
}

struct FailureCase {
  const char* typed;
  const char* err;
  int exit_status;
};

TEST(VltZoneProgram, FailuresEndTheProgramWithTheirReport) {
  const FailureCase cases[] = {
      {"5000\n2000\nabc\n", "\r\nVLTZONE(104) : run-time error F6103: READ(CON)\r\n\r\n", 1},
      {"5000\n2000\n1000\n1E39\n", "\r\nVLTZONE(105) : run-time error F6104: READ(CON)\r\n\r\n", 1},
      {"5000\n2000\n1000\n10000\n", "\r\nVLTZONE(107) : run-time error F6501: READ(CON)\r\n\r\n",
       1},
      {"5000\n2000\n1000\n10000\n3000\n1.0\n",
       "\r\nVLTZONE(301) : run-time error F6101: READ(CON)\r\n\r\n", 1},
      {"1000000000\n1\n0.01\n10000\n3000\n",
       "\r\nVLTZONE(201) : run-time error M6104: MATH\r\n- floating-point error: overflow\r\n",
       132},
  };
  for (const FailureCase& c : cases) {
    Outcome o = run_vltzone(c.typed);
    EXPECT_EQ(o.err, c.err) << c.typed;
    EXPECT_EQ(o.exit_status, c.exit_status) << c.typed;
    EXPECT_EQ(o.printer, "") << c.typed;
  }
}

// The fault ends the run before the print question; the typed line has already ended the last
// prompt's line, so nothing follows it.
TEST(VltZoneProgram, OverflowStopsBeforeTheReport) {
  Outcome o = run_vltzone("1000000000\n1\n0.01\n10000\n3000\n");
  EXPECT_EQ(o.out, kDialog);
}

}  // namespace
}  // namespace roof_test
