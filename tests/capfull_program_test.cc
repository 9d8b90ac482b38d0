// CAPFULL run as a whole program: typed lines in, exact console, error and printer bytes out.
#include <gtest/gtest.h>

#include "tests/dialog_screens.h"

namespace roof_test {
namespace {

const std::string kTitle = "｢ドーム屋根の面積計算｣(Version 1.00)";
const std::string kNotice = kMakerNotice;

Outcome run_capfull(const std::string& typed) {
  return run_typed("CAPFULL.EXE", typed);
}

// The screen up to and with the four prompts, each answered (the typed values are not echoed
// through a pipe).
const std::string kDialog = "\x1b[2J\r\n\r\n " + kTitle + "\r\n " + kNotice +
                            "\r\n\r\n 下側・半弦長 R1(mm)を入力:" + "\r\n 高さ H(mm)を入力：" +
                            "\r\n 最小勾配を入力：" + "\r\n 円周方向角度(度)を入力：";
const std::string kQuestion =
    "\r\n 「計算条件」の印字をしますか？\r\n  (1..印字する   2..印字しない): ";
const std::string kEnd = end_screen(" どれかのキーを押すと、メニューに戻ります。");

TEST(CapFullProgram, ReportOnTheConsole) {
  Outcome o = run_capfull("5000\n1000\n0.05\n90\n2\n\n\n");
  EXPECT_EQ(o.out, kDialog + kQuestion + kReadyPause + "\r\n\x1b[2J" + "\r\n\r\n " + kTitle +
                       "\r\n " + kNotice +
                       "\r\n\r\n *** 入力データ ***"
                       "\r\n\r\n     下側半弦長:  5000.000   高さ:  1000.000   (mm)"
                       "\r\n     働き幅:　　   180.500   (mm)"
                       "\r\n     最小勾配値:      .050   (syosu)"
                       "\r\n     円周方向角度： 90.000   (度)"
                       "\r\n"
                       "\r\n *** 計算結果 ***"
                       "\r\n\r\n     計算半径: 13000.000   頂部半弦長:   649.189  (mm)"
                       "\r\n     流れ長さ:  4482.825   円周長さ:    7853.982  (mm)"
                       "\r\n     屋根面積:    20.089   (m2)(頂部を除く)"
                       "\r\n     屋根面積:    20.420   (m2)(頂部を含む)"
                       "\r\n\f\b \r" +
                       kEnd);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.printer, "");
  EXPECT_EQ(o.exit_status, 0);
}

TEST(CapFullProgram, ReportOnThePrinter) {
  Outcome o = run_capfull("3000\n800\n0.1\n180\n1\n\n\n");
  EXPECT_EQ(o.out, kDialog + kQuestion + "\r\n 用紙をセットして下さい" + kReadyPause +
                       "\r\n\x1b[2J" + kEnd);
  EXPECT_EQ(o.printer, "\r\n " + kTitle + "\r\n " + kNotice +
                           "\r\n\r\n *** 入力データ ***"
                           "\r\n\r\n     下側半弦長:  3000.000   高さ:   800.000   (mm)"
                           "\r\n     働き幅:　　   180.500   (mm)"
                           "\r\n     最小勾配値:      .100   (syosu)"
                           "\r\n     円周方向角度：180.000   (度)"
                           "\r\n"
                           "\r\n *** 計算結果 ***"
                           "\r\n\r\n     計算半径:  6025.000   頂部半弦長:   599.510  (mm)"
                           "\r\n     流れ長さ:  2539.755   円周長さ:    9424.778  (mm)"
                           "\r\n     屋根面積:    14.577   (m2)(頂部を除く)"
                           "\r\n     屋根面積:    15.142   (m2)(頂部を含む)"
                           "\r\n\f\b \r\r\n");
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.exit_status, 0);
}

// The report records for one roof, each field as the report prints it.
std::vector<Record> report(const char* R1, const char* H, const char* m, const char* A,
                           const char* R, const char* Lc, const char* FLOW, const char* C,
                           const char* AREA1, const char* AREA2) {
  std::vector<Record> r = banner_records(kTitle);
  std::vector<Record> body = {
      {'0', " *** 入力データ ***"},
      {'0', std::string("     下側半弦長:") + R1 + "   高さ:" + H + "   (mm)"},
      {' ', "     働き幅:　　   180.500   (mm)"},
      {' ', std::string("     最小勾配値:") + m + "   (syosu)"},
      {' ', std::string("     円周方向角度：") + A + "   (度)"},
      {' ', ""},
      {' ', " *** 計算結果 ***"},
      {'0', std::string("     計算半径:") + R + "   頂部半弦長:" + Lc + "  (mm)"},
      {' ', std::string("     流れ長さ:") + FLOW + "   円周長さ:  " + C + "  (mm)"},
      {' ', std::string("     屋根面積:  ") + AREA1 + "   (m2)(頂部を除く)"},
      {' ', std::string("     屋根面積:  ") + AREA2 + "   (m2)(頂部を含む)"},
      {'1', ""},
  };
  r.insert(r.end(), body.begin(), body.end());
  return r;
}

struct PrintedCase {
  const char* typed;  // the four values, one a line
  std::vector<Record> records;
};

TEST(CapFullProgram, PrintedResults) {
  const PrintedCase cases[] = {
      {"5000\n1000\n0.05\n90\n",
       report("  5000.000", "  1000.000", "      .050", " 90.000", " 13000.000", "   649.189",
              "  4482.825", "  7853.982", "  20.089", "  20.420")},
      // The hemisphere.
      {"3000\n3000\n0.05\n90\n",
       report("  3000.000", "  3000.000", "      .050", " 90.000", "  3000.000", "   149.813",
              "  4562.514", "  4712.389", "  14.120", "  14.137")},
      // Twice the full circle.
      {"3000\n800\n0.1\n720\n",
       report("  3000.000", "   800.000", "      .100", "720.000", "  6025.000", "   599.510",
              "  2539.755", " 37699.110", "  58.306", "  60.570")},
      // Values wider than their fields: a minimum slope of 1000000 and an angle of 1000; areas of
      // 10000 m2 or more.
      {"3000\n3000\n1000000\n1000\n",
       report("  3000.000", "  3000.000", "**********", "*******", "  3000.000", "  3000.000",
              "      .003", " 52359.880", "    .000", " 157.080")},
      {"100000\n100000\n0.05\n360\n",
       report("100000.000", "100000.000", "      .050", "360.000", "100000.000", "  4993.762",
              "152083.800", "628318.600", "********", "********")},
      // More than a hemisphere: the flow arc runs past the equator down to the eaves.
      {"3000\n4000\n0.05\n90\n",
       report("  3000.000", "  4000.000", "      .050", " 90.000", "  3125.000", "   156.055",
              "  5639.476", "  4712.389", "  19.616", "  19.635")},
      // A minimum slope steeper than the roof at its eaves: the crown is the whole roof.
      {"3000\n800\n1\n90\n",
       report("  3000.000", "   800.000", "     1.000", " 90.000", "  6025.000", "  3000.000",
              "      .000", "  4712.389", "    .000", "   7.571")},
      // The same for a very flat dome, whose sphere radius does not fit its field.
      {"5000\n10\n0.05\n90\n",
       report("  5000.000", "    10.000", "      .050", " 90.000", "**********", "  5000.000",
              "      .000", "  7853.982", "    .000", "  19.635")},
  };
  for (const PrintedCase& c : cases) expect_printed("CAPFULL.EXE", c.typed, c.records);
}

TEST(CapFullProgram, RefusedValuesAskTheSamePromptAgain) {
  // 0, a negative value, an empty line and 1E-50 (0 as a 32-bit real) at the half-chord; 0 at the
  // rise, the minimum slope and the angle; then the print question answered 3, 0 and -2 before 2.
  Outcome o = run_capfull("0\n-5\n\n1E-50\n5000\n0\n1000\n0\n0.05\n0\n90\n3\n0\n-2\n2\n\n\n");
  std::string half_chord = "\r\n 下側・半弦長 R1(mm)を入力:", rise = "\r\n 高さ H(mm)を入力：",
              slope = "\r\n 最小勾配を入力：", angle = "\r\n 円周方向角度(度)を入力：";
  std::string expected_start = "\x1b[2J\r\n\r\n " + kTitle + "\r\n " + kNotice + "\r\n" +
                               half_chord + half_chord + half_chord + half_chord + half_chord +
                               rise + rise + slope + slope + angle + angle + kQuestion + kQuestion +
                               kQuestion + kQuestion + kReadyPause;
  EXPECT_EQ(o.out.substr(0, expected_start.size()), expected_start);
  EXPECT_NE(o.out.find("流れ長さ:  4482.825"), std::string::npos);
  EXPECT_EQ(o.exit_status, 0);
}

struct FailureCase {
  const char* typed;
  const char* err;
  int exit_status;
};

TEST(CapFullProgram, FailuresEndTheProgramWithTheirReport) {
  const FailureCase cases[] = {
      {"abc\n", "\r\nCAPFULL(102) : run-time error F6103: READ(CON)\r\n\r\n", 1},
      {"5000\n１２\n", "\r\nCAPFULL(103) : run-time error F6103: READ(CON)\r\n\r\n", 1},
      {"5000\n1000\n..5\n", "\r\nCAPFULL(105) : run-time error F6102: READ(CON)\r\n\r\n", 1},
      {"5000\n1000\n0.05\n1E39\n", "\r\nCAPFULL(106) : run-time error F6104: READ(CON)\r\n\r\n", 1},
      {"5000\n1000\n0.05\n", "\r\nCAPFULL(106) : run-time error F6501: READ(CON)\r\n\r\n", 1},
      {"5000\n1000\n0.05\n90\nx\n", "\r\nCAPFULL(301) : run-time error F6101: READ(CON)\r\n\r\n",
       1},
      {"5000\n1000\n0.05\n90\n1\n", "\r\nCAPFULL(302) : run-time error F6501: READ(CON)\r\n\r\n",
       1},
      {"5000\n1000\n0.05\n90\n2\n\n", "\r\nCAPFULL(401) : run-time error F6501: READ(CON)\r\n\r\n",
       1},
      {"1E30\n1\n0.05\n90\n",
       "\r\nCAPFULL(202) : run-time error M6104: MATH\r\n- floating-point error: overflow\r\n",
       132},
  };
  for (const FailureCase& c : cases) {
    Outcome o = run_capfull(c.typed);
    EXPECT_EQ(o.err, c.err) << c.typed;
    EXPECT_EQ(o.exit_status, c.exit_status) << c.typed;
  }
}

// An overflow ends the run before the print question: nothing is printed.
TEST(CapFullProgram, OverflowStopsBeforeThePrintQuestion) {
  Outcome o = run_capfull("1E30\n1\n0.05\n90\n1\n\n\n");
  EXPECT_EQ(o.out, kDialog);
  EXPECT_EQ(o.printer, "");
}

}  // namespace
}  // namespace roof_test
