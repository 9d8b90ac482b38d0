// CONECUT run as a whole program: typed lines in, exact console, error and printer bytes out.
#include <gtest/gtest.h>

#include "tests/dialog_screens.h"

namespace roof_test {
namespace {

const std::string kTitle = "｢円錐屋根の面積計算｣（円錐台形）(Version 1.00)";
const std::string kNotice = kMakerNotice;

Outcome run_conecut(const std::string& typed) {
  return run_typed("CONECUT.EXE", typed);
}

// The screen lines of the dialog (the typed values are not echoed through a pipe).
const std::string kStart = "\x1b[2J\r\n\r\n " + kTitle + "\r\n " + kNotice + "\r\n";
const std::string kBaseRadius = "\r\n 底面半径 R1(mm)を入力：";
const std::string kTopRadius = "\r\n 上面半径 R2(mm)を入力：";
const std::string kHeight = "\r\n 高さ H(mm)を入力：";
const std::string kAngle = "\r\n 円周方向角度(度)を入力：";
const std::string kDialog = kStart + kBaseRadius + kTopRadius + kHeight + kAngle;
const std::string kQuestion =
    "\r\n 「計算条件」を印字しますか？\r\n  (1..印字する 2..印字しない): ";
const std::string kEnd = end_screen(" どれかのキーを押すとメニューに戻ります。");

TEST(ConeCutProgram, ReportOnTheConsole) {
  Outcome o = run_conecut("2500\n500\n1000\n90\n2\n\n\n");
  EXPECT_EQ(o.out, kDialog + kQuestion + kReadyPause + "\r\n\x1b[2J" + "\r\n\r\n " + kTitle +
                       "\r\n " + kNotice +
                       "\r\n\r\n *** 入力データ ***"
                       "\r\n     底面半径:  2500.000   上面半径:   500.000   高さ:  1000.000  (mm)"
                       "\r\n     働き幅：    180.500    (mm)"
                       "\r\n     円周方向角度： 90.000  (度)"
                       "\r\n"
                       "\r\n *** 計算結果 ***"
                       "\r\n     勾  配:      .500   (syosu)  勾配角度:26.5651   (deg.)"
                       "\r\n     斜  長:  2236.068   円周長さ:  3926.991   (mm)"
                       "\r\n     屋根面積:   5.269   (m2)"
                       "\r\n\f\b \r" +
                       kEnd);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.printer, "");
  EXPECT_EQ(o.exit_status, 0);
}

TEST(ConeCutProgram, ReportOnThePrinter) {
  Outcome o = run_conecut("4000\n3000\n500\n90\n1\n\n\n");
  EXPECT_EQ(o.out, kDialog + kQuestion + "\r\n 用紙をセットして下さい．" + kReadyPause +
                       "\r\n\x1b[2J" + kEnd);
  EXPECT_EQ(o.printer,
            "\r\n " + kTitle + "\r\n " + kNotice +
                "\r\n\r\n *** 入力データ ***"
                "\r\n     底面半径:  4000.000   上面半径:  3000.000   高さ:   500.000  (mm)"
                "\r\n     働き幅：    180.500    (mm)"
                "\r\n     円周方向角度： 90.000  (度)"
                "\r\n"
                "\r\n *** 計算結果 ***"
                "\r\n     勾  配:      .500   (syosu)  勾配角度:26.5651   (deg.)"
                "\r\n     斜  長:  1118.034   円周長さ:  6283.186   (mm)"
                "\r\n     屋根面積:   6.147   (m2)"
                "\r\n\f\b \r\r\n");
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.exit_status, 0);
}

// The report records for one roof, each field as the report prints it.
std::vector<Record> report(const char* R1, const char* R2, const char* H, const char* A,
                           const char* S, const char* D, const char* L, const char* C,
                           const char* AREA) {
  std::vector<Record> r = banner_records(kTitle);
  std::vector<Record> body = {
      {'0', " *** 入力データ ***"},
      {' ', std::string("     底面半径:") + R1 + "   上面半径:" + R2 + "   高さ:" + H + "  (mm)"},
      {' ', "     働き幅：    180.500    (mm)"},
      {' ', std::string("     円周方向角度：") + A + "  (度)"},
      {' ', ""},
      {' ', " *** 計算結果 ***"},
      {' ', std::string("     勾  配:   ") + S + "   (syosu)  勾配角度:" + D + "   (deg.)"},
      {' ', std::string("     斜  長:") + L + "   円周長さ:" + C + "   (mm)"},
      {' ', std::string("     屋根面積:") + AREA + "   (m2)"},
      {'1', ""},
  };
  r.insert(r.end(), body.begin(), body.end());
  return r;
}

struct PrintedCase {
  const char* typed;  // the four values, one a line
  std::vector<Record> records;
};

TEST(ConeCutProgram, PrintedResults) {
  const PrintedCase cases[] = {
      {"2500\n500\n1000\n90\n",
       report("  2500.000", "   500.000", "  1000.000", " 90.000", "   .500", "26.5651",
              "  2236.068", "  3926.991", "   5.269")},
      // Two full turns double the arc and the area of one.
      {"2500\n500\n1000\n360\n",
       report("  2500.000", "   500.000", "  1000.000", "360.000", "   .500", "26.5651",
              "  2236.068", " 15707.960", "  21.074")},
      {"2500\n500\n1000\n720\n",
       report("  2500.000", "   500.000", "  1000.000", "720.000", "   .500", "26.5651",
              "  2236.068", " 31415.930", "  42.149")},
      // Values wider than their fields: a slope of 1000 or more, an angle of 1000 or more, a
      // length of 1000000 mm or more, an area of 10000 m2 or more.
      {"1000\n999\n1000\n90\n",
       report("  1000.000", "   999.000", "  1000.000", " 90.000", "*******", "89.9427",
              "  1000.000", "  1570.796", "   1.570")},
      {"2500\n500\n1000\n1000\n",
       report("  2500.000", "   500.000", "  1000.000", "*******", "   .500", "26.5651",
              "  2236.068", " 43633.230", "  58.540")},
      {"900000\n300000\n800000\n360\n",
       report("900000.000", "300000.000", "800000.000", "360.000", "  1.333", "53.1301",
              "**********", "**********", "********")},
  };
  for (const PrintedCase& c : cases) expect_printed("CONECUT.EXE", c.typed, c.records);
}

TEST(ConeCutProgram, RefusedValuesAskTheSamePromptAgain) {
  // 0, a negative value, an empty line and 1E-50 (0 as a 32-bit real) at the base radius.
  // At the top radius a larger one and an equal one, then 0; the base radius stays. Then the
  // print question answered 3, 0, -2 and 12 before 1.
  Outcome o =
      run_conecut("0\n-5\n\n1E-50\n1000\n3000\n1000\n0\n999\n1000\n90\n3\n0\n-2\n12\n1\n\n\n");
  EXPECT_EQ(o.out, kStart + kBaseRadius + kBaseRadius + kBaseRadius + kBaseRadius + kBaseRadius +
                       kTopRadius + kTopRadius + kTopRadius + kTopRadius + kHeight + kAngle +
                       kQuestion + kQuestion + kQuestion + kQuestion + kQuestion +
                       "\r\n 用紙をセットして下さい．" + kReadyPause + "\r\n\x1b[2J" + kEnd);
  EXPECT_EQ(o.printer,
            printer_bytes(report("  1000.000", "   999.000", "  1000.000", " 90.000", "*******",
                                 "89.9427", "  1000.000", "  1570.796", "   1.570")));
  EXPECT_EQ(o.exit_status, 0);
}

struct FailureCase {
  std::string typed;
  std::string err;
  int exit_status;
};

std::string read_failure(int statement, const char* code) {
  return "\r\nCONECUT(" + std::to_string(statement) + ") : run-time error " + code +
         ": READ(CON)\r\n\r\n";
}

std::string overflow_at(int statement) {
  return "\r\nCONECUT(" + std::to_string(statement) +
         ") : run-time error M6104: MATH\r\n- floating-point error: overflow\r\n";
}

TEST(ConeCutProgram, FailuresEndTheProgramWithTheirReport) {
  const FailureCase cases[] = {
      {"abc\n", read_failure(102, "F6103"), 1},
      {"1000\n１２\n", read_failure(103, "F6103"), 1},
      {"1000\n500\n..5\n", read_failure(104, "F6102"), 1},
      {"1000\n500\n500\n1E39\n", read_failure(106, "F6104"), 1},
      {"1000\n3000\n", read_failure(103, "F6501"), 1},  // a refused top radius asks again
      {"1000\n500\n500\n", read_failure(106, "F6501"), 1},
      {"1000\n500\n500\n90\nx\n", read_failure(301, "F6101"), 1},
      {"1000\n500\n500\n90\n1.0\n", read_failure(301, "F6101"), 1},
      {"1000\n500\n500\n90\n2\n", read_failure(302, "F6501"), 1},
      // Absurd magnitudes: a result beyond the 32-bit range ends the run before the print
      // question. The slant length, the slope, the eaves arc, the cone height, the area.
      {"3E38\n1\n3E38\n90\n1\n\n\n", overflow_at(202), 132},
      {"2E-30\n1E-30\n1E10\n90\n1\n\n\n", overflow_at(203), 132},
      {"3E38\n1\n1\n360\n1\n\n\n", overflow_at(205), 132},
      {"2\n1\n3E38\n90\n1\n\n\n", overflow_at(206), 132},
      {"1E25\n5E24\n1E25\n360\n1\n\n\n", overflow_at(207), 132},
  };
  for (const FailureCase& c : cases) {
    Outcome o = run_conecut(c.typed);
    EXPECT_EQ(o.err, c.err) << c.typed;
    EXPECT_EQ(o.exit_status, c.exit_status) << c.typed;
    EXPECT_EQ(o.printer, "") << c.typed;
  }
}

// The angle's typed line has ended the console line, so nothing follows the last prompt.
TEST(ConeCutProgram, OverflowStopsBeforeThePrintQuestion) {
  Outcome o = run_conecut("2E-30\n1E-30\n1E10\n90\n1\n\n\n");
  EXPECT_EQ(o.out, kDialog);
  EXPECT_EQ(o.printer, "");
  EXPECT_EQ(o.exit_status, 132);
}

TEST(ConeCutProgram, EndOfInputAtTheEndPauseLeavesTheReportPrinted) {
  Outcome o = run_conecut("4000\n3000\n500\n90\n1\n\n");
  EXPECT_EQ(o.err, "\r\nCONECUT(401) : run-time error F6501: READ(CON)\r\n\r\n");
  EXPECT_EQ(o.exit_status, 1);
  EXPECT_NE(o.printer.find("屋根面積:   6.147   (m2)\r\n\f\b \r\r\n"), std::string::npos);
}

}  // namespace
}  // namespace roof_test
