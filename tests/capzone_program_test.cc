// CAPZONE run as a whole program: typed lines in, exact console, error and printer bytes out.
#include <gtest/gtest.h>

#include "tests/dialog_screens.h"

namespace roof_test {
namespace {

const std::string kTitle = "｢ドーム屋根の面積計算｣ (Version 1.00)";
const std::string kNotice = kMakerNotice;

Outcome run_capzone(const std::string& typed) {
  return run_typed("CAPZONE.EXE", typed);
}

// The screen up to and with the four prompts, each answered (the typed values are not echoed
// through a pipe).
const std::string kDialog =
    "\x1b[2J\r\n\r\n " + kTitle + "\r\n " + kNotice + "\r\n\r\n 下側・半弦長 R1(mm)を入力:" +
    "\r\n 上側・半弦長 R2(mm)を入力:" + "\r\n 高さ H(mm)を入力：" + "\r\n 円周方向角度(度)を入力：";
const std::string kQuestion =
    "\r\n 「計算条件」を印字しますか？\r\n  (1..印字する   2..印字しない): ";
const std::string kEnd = end_screen(" どれかのキーを押すと、メニューに戻ります。");

TEST(CapZoneProgram, ReportOnTheConsole) {
  Outcome o = run_capzone("3000\n1000\n500\n90\n2\n\n\n");
  EXPECT_EQ(o.out, kDialog + kQuestion + kReadyPause + "\r\n\x1b[2J" + "\r\n\r\n " + kTitle +
                       "\r\n " + kNotice +
                       "\r\n\r\n *** 入力データ ***"
                       "\r\n\r\n     下側半弦長:  3000.000   上側半弦長:  1000.000  (mm)"
                       "\r\n     高  さ:　　   500.000   働き幅:　　   180.500  (mm)"
                       "\r\n     円周方向角度： 90.000   (度)"
                       "\r\n"
                       "\r\n *** 計算結果 ***"
                       "\r\n\r\n     計算半径:  8310.385   (mm)"
                       "\r\n     流れ長さ:  2066.876   円周長さ:  4712.389   (mm)"
                       "\r\n     屋根面積:     6.527   (m2)"
                       "\r\n\f\b \r" +
                       kEnd);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.printer, "");
  EXPECT_EQ(o.exit_status, 0);
}

TEST(CapZoneProgram, ReportOnThePrinter) {
  Outcome o = run_capzone("2000\n500\n600\n180\n1\n\n\n");
  EXPECT_EQ(o.out, kDialog + kQuestion + "\r\n 用紙をセットして下さい" + kReadyPause +
                       "\r\n\x1b[2J" + kEnd);
  EXPECT_EQ(o.printer, "\r\n " + kTitle + "\r\n " + kNotice +
                           "\r\n\r\n *** 入力データ ***"
                           "\r\n\r\n     下側半弦長:  2000.000   上側半弦長:   500.000  (mm)"
                           "\r\n     高  さ:　　   600.000   働き幅:　　   180.500  (mm)"
                           "\r\n     円周方向角度：180.000   (度)"
                           "\r\n"
                           "\r\n *** 計算結果 ***"
                           "\r\n\r\n     計算半径:  3461.304   (mm)"
                           "\r\n     流れ長さ:  1630.585   円周長さ:  6283.186   (mm)"
                           "\r\n     屋根面積:     6.524   (m2)"
                           "\r\n\f\b \r\r\n");
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.exit_status, 0);
}

// The report records for one roof, each field as the report prints it.
std::vector<Record> report(const char* R1, const char* R2, const char* H, const char* A,
                           const char* R, const char* FLOW, const char* C, const char* AREA) {
  std::vector<Record> r = banner_records(kTitle);
  std::vector<Record> body = {
      {'0', " *** 入力データ ***"},
      {'0', std::string("     下側半弦長:") + R1 + "   上側半弦長:" + R2 + "  (mm)"},
      {' ', std::string("     高  さ:　　") + H + "   働き幅:　　   180.500  (mm)"},
      {' ', std::string("     円周方向角度：") + A + "   (度)"},
      {' ', ""},
      {' ', " *** 計算結果 ***"},
      {'0', std::string("     計算半径:") + R + "   (mm)"},
      {' ', std::string("     流れ長さ:") + FLOW + "   円周長さ:" + C + "   (mm)"},
      {' ', std::string("     屋根面積:  ") + AREA + "   (m2)"},
      {'1', ""},
  };
  r.insert(r.end(), body.begin(), body.end());
  return r;
}

struct PrintedCase {
  const char* typed;  // the four values, one a line
  std::vector<Record> records;
};

TEST(CapZoneProgram, PrintedResults) {
  const PrintedCase cases[] = {
      {"3000\n1000\n500\n90\n", report("  3000.000", "  1000.000", "   500.000", " 90.000",
                                       "  8310.385", "  2066.876", "  4712.389", "   6.527")},
      // The eaves circle on the sphere's equator.
      {"3000\n1800\n2400\n90\n", report("  3000.000", "  1800.000", "  2400.000", " 90.000",
                                        "  3000.000", "  2781.886", "  4712.389", "  11.310")},
      // Nearly a closed cap.
      {"4000\n0.001\n1000\n90\n", report("  4000.000", "      .001", "  1000.000", " 90.000",
                                         "  8500.000", "  4164.636", "  6283.186", "  13.352")},
      // Twice the full circle.
      {"2000\n500\n600\n720\n", report("  2000.000", "   500.000", "   600.000", "720.000",
                                       "  3461.304", "  1630.585", " 25132.740", "  26.098")},
      // Values wider than their fields: the sphere radius of a very flat zone; an angle of 1000,
      // a circumference length of 1000000 mm and an area of 10000 m2 or more.
      {"5000\n4000\n1\n90\n", report("  5000.000", "  4000.000", "     1.000", " 90.000",
                                     "**********", "  1000.001", "  7853.982", "   7.069")},
      {"100000\n10000\n10000\n1000\n",
       report("100000.000", " 10000.000", " 10000.000", "*******", "500100.000", " 90678.020",
              "**********", "********")},
      // Circles below the sphere's centre: the flow arc runs past the equator. The eaves alone,
      // then both circles (the first example upside down), then two equal circles.
      {"1000\n900\n1000\n360\n", report("  1000.000", "   900.000", "  1000.000", "360.000",
                                        "  1078.900", "  1045.406", "  6283.186", "   6.779")},
      {"1000\n3000\n500\n90\n", report("  1000.000", "  3000.000", "   500.000", " 90.000",
                                       "  8310.385", "  2066.875", "  1570.796", "   6.527")},
      {"1000\n1000\n500\n90\n", report("  1000.000", "  1000.000", "   500.000", " 90.000",
                                       "  1030.776", "   505.036", "  1570.796", "    .810")},
  };
  for (const PrintedCase& c : cases) expect_printed("CAPZONE.EXE", c.typed, c.records);
}

TEST(CapZoneProgram, RefusedValuesAskTheSamePromptAgain) {
  // 0, a negative value, an empty line and 1E-50 (0 as a 32-bit real) at the lower half-chord; 0
  // at the upper half-chord, the height and the angle; then the print question, asked by the
  // main routine, answered 3, 0 and -2 before 2.
  Outcome o = run_capzone("0\n-5\n\n1E-50\n3000\n0\n1000\n0\n500\n0\n90\n3\n0\n-2\n2\n\n\n");
  std::string lower = "\r\n 下側・半弦長 R1(mm)を入力:", upper = "\r\n 上側・半弦長 R2(mm)を入力:",
              height = "\r\n 高さ H(mm)を入力：", angle = "\r\n 円周方向角度(度)を入力：";
  std::string expected_start = "\x1b[2J\r\n\r\n " + kTitle + "\r\n " + kNotice + "\r\n" + lower +
                               lower + lower + lower + lower + upper + upper + height + height +
                               angle + angle + kQuestion + kQuestion + kQuestion + kQuestion +
                               kReadyPause;
  EXPECT_EQ(o.out.substr(0, expected_start.size()), expected_start);
  EXPECT_NE(o.out.find("流れ長さ:  2066.876"), std::string::npos);
  EXPECT_EQ(o.exit_status, 0);
}

struct FailureCase {
  const char* typed;
  const char* err;
  int exit_status;
};

TEST(CapZoneProgram, FailuresEndTheProgramWithTheirReport) {
  const FailureCase cases[] = {
      {"abc\n", "\r\nCAPZONE(102) : run-time error F6103: READ(CON)\r\n\r\n", 1},
      {"3000\n１２\n", "\r\nCAPZONE(103) : run-time error F6103: READ(CON)\r\n\r\n", 1},
      {"3000\n1000\n..5\n", "\r\nCAPZONE(104) : run-time error F6102: READ(CON)\r\n\r\n", 1},
      {"3000\n1000\n500\n1E39\n", "\r\nCAPZONE(106) : run-time error F6104: READ(CON)\r\n\r\n", 1},
      {"3000\n1000\n500\n", "\r\nCAPZONE(106) : run-time error F6501: READ(CON)\r\n\r\n", 1},
      {"3000\n1000\n500\n90\n1.0\n", "\r\nCAPZONE(301) : run-time error F6101: READ(CON)\r\n\r\n",
       1},
      {"3000\n1000\n500\n90\n", "\r\nCAPZONE(301) : run-time error F6501: READ(CON)\r\n\r\n", 1},
      {"3000\n1000\n500\n90\n1\n", "\r\nCAPZONE(302) : run-time error F6501: READ(CON)\r\n\r\n", 1},
      {"3000\n1000\n500\n90\n2\n\n", "\r\nCAPZONE(401) : run-time error F6501: READ(CON)\r\n\r\n",
       1},
      {"20000\n1\n1E-12\n90\n",
       "\r\nCAPZONE(202) : run-time error M6104: MATH\r\n- floating-point error: overflow\r\n",
       132},
  };
  for (const FailureCase& c : cases) {
    Outcome o = run_capzone(c.typed);
    EXPECT_EQ(o.err, c.err) << c.typed;
    EXPECT_EQ(o.exit_status, c.exit_status) << c.typed;
  }
}

// An overflow ends the run before the print question: nothing is printed.
TEST(CapZoneProgram, OverflowStopsBeforeThePrintQuestion) {
  Outcome o = run_capzone("20000\n1\n1E-12\n90\n1\n\n\n");
  EXPECT_EQ(o.out, kDialog);
  EXPECT_EQ(o.printer, "");
}

}  // namespace
}  // namespace roof_test
