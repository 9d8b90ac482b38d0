// RINGGBL run as a whole program: typed lines in, exact console, error and printer bytes out.
#include <gtest/gtest.h>

#include "tests/dialog_screens.h"

namespace roof_test {
namespace {

const std::string kTitle = "｢ドーナツ屋根の面積計算｣（山形断面）(Version 1.00)";
const std::string kNotice = kMakerNotice;

Outcome run_ringgbl(const std::string& typed) {
  return run_typed("RINGGBL.EXE", typed);
}

// The prompts as the screen shows them, each on its own line after an empty one.
const std::string kRout = "\r\n 外側半径 Rout(mm)を入力：";
const std::string kRcnt = "\r\n 中心半径 Rcnt(mm)を入力：";
const std::string kRint = "\r\n 内側半径 Rint(mm)を入力：";
const std::string kH1 = "\r\n 外側断面高さ H1(mm)を入力：";
const std::string kH2 = "\r\n 内側断面高さ H2(mm)を入力：";
const std::string kAngle = "\r\n 円周方向角度(度)を入力：";

// The screen up to and with the six prompts, each answered (the typed values are not echoed
// through a pipe).
const std::string kBanner = "\x1b[2J\r\n\r\n " + kTitle + "\r\n " + kNotice + "\r\n";
const std::string kDialog = kBanner + kRout + kRcnt + kRint + kH1 + kH2 + kAngle;
const std::string kQuestion =
    "\r\n 「計算条件」を印字しますか？\r\n  (1..印字する 2..印字しない): ";
const std::string kPaper = "\r\n 用紙をセットして下さい";
const std::string kEnd = end_screen(" どれかのキーを押すとメニューに戻ります。");

TEST(RingGblProgram, ReportOnTheConsole) {
  Outcome o = run_ringgbl("9000\n6000\n3000\n1500\n1000\n45\n2\n\n\n");
  EXPECT_EQ(o.out, kDialog + kQuestion + kReadyPause + "\r\n\x1b[2J" + "\r\n\r\n " + kTitle +
                       "\r\n " + kNotice +
                       "\r\n\r\n *** 入力データ ***"
                       "\r\n\r\n     外側半径  :  9000.000   内側半径:  3000.000   (mm)"
                       "\r\n     中心半径  :  6000.000   働き幅:　   180.500   (mm)"
                       "\r\n     外断面高さ:  1500.000   内断面高さ:1000.000   (mm)"
                       "\r\n     円周方向角度： 45.000   (度)"
                       "\r\n"
                       "\r\n\r\n *** 計算結果 ***"
                       "\r\n     屋根面積:      30.934   (m2)"
                       "\r\n\f\b \r" +
                       kEnd);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.printer, "");
  EXPECT_EQ(o.exit_status, 0);
}

TEST(RingGblProgram, ReportOnThePrinter) {
  Outcome o = run_ringgbl("9000\n6000\n3000\n1500\n1000\n360\n1\n\n\n");
  EXPECT_EQ(o.out, kDialog + kQuestion + kPaper + kReadyPause + "\r\n\x1b[2J" + kEnd);
  EXPECT_EQ(o.printer, "\r\n " + kTitle + "\r\n " + kNotice +
                           "\r\n\r\n *** 入力データ ***"
                           "\r\n\r\n     外側半径  :  9000.000   内側半径:  3000.000   (mm)"
                           "\r\n     中心半径  :  6000.000   働き幅:　   180.500   (mm)"
                           "\r\n     外断面高さ:  1500.000   内断面高さ:1000.000   (mm)"
                           "\r\n     円周方向角度：360.000   (度)"
                           "\r\n"
                           "\r\n\r\n *** 計算結果 ***"
                           "\r\n     屋根面積:     247.470   (m2)"
                           "\r\n\f\b \r\r\n");
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.exit_status, 0);
}

// The printed input fields of one roof, in the order of the report.
struct Inputs {
  const char *Rout, *Rint, *Rcnt, *H1, *H2, *A;
};

// Records 1 to 9: the banner, the input data and the results heading.
std::vector<Record> report_head(const Inputs& f) {
  auto s = [](const char* text) { return std::string(text); };
  std::vector<Record> r = banner_records(kTitle);
  std::vector<Record> body = {
      {'0', " *** 入力データ ***"},
      {'0', "     外側半径  :" + s(f.Rout) + "   内側半径:" + f.Rint + "   (mm)"},
      {' ', "     中心半径  :" + s(f.Rcnt) + "   働き幅:　   180.500   (mm)"},
      {' ', "     外断面高さ:" + s(f.H1) + "   内断面高さ:" + f.H2 + "   (mm)"},
      {' ', "     円周方向角度：" + s(f.A) + "   (度)"},
      {' ', ""},
      {'0', " *** 計算結果 ***"},
  };
  r.insert(r.end(), body.begin(), body.end());
  return r;
}

std::vector<Record> report(const Inputs& f, const char* AREA) {
  std::vector<Record> r = report_head(f);
  r.push_back({' ', "     屋根面積:  " + std::string(AREA) + "   (m2)"});
  r.push_back({'1', ""});
  return r;
}

struct PrintedCase {
  const char* typed;  // the six values, one a line
  Inputs inputs;
  const char* AREA;
};

TEST(RingGblProgram, PrintedResults) {
  const PrintedCase cases[] = {
      {"9000\n6000\n3000\n1500\n1000\n45\n",
       {"  9000.000", "  3000.000", "  6000.000", "  1500.000", "1000.000", " 45.000"},
       "    30.934"},
      // More than a full turn.
      {"9000\n6000\n3000\n1500\n1000\n400\n",
       {"  9000.000", "  3000.000", "  6000.000", "  1500.000", "1000.000", "400.000"},
       "   274.966"},
      // An inner height of 10000 mm or more does not fit F8.3; the outer one has F10.3.
      {"9000\n6000\n3000\n15000\n12000\n45\n",
       {"  9000.000", "  3000.000", "  6000.000", " 15000.000", "********", " 45.000"},
       "   133.824"},
      // An angle of 1000 or more does not fit F7.3.
      {"9000\n6000\n3000\n1500\n1000\n1000\n",
       {"  9000.000", "  3000.000", "  6000.000", "  1500.000", "1000.000", "*******"},
       "   687.416"},
      // An area of 1000000 m2 or more does not fit F10.3.
      {"600000\n300000\n100000\n1000\n1000\n360\n",
       {"600000.000", "100000.000", "300000.000", "  1000.000", "1000.000", "360.000"},
       "**********"},
  };
  for (const PrintedCase& c : cases)
    expect_printed("RINGGBL.EXE", c.typed, report(c.inputs, c.AREA));
}

TEST(RingGblProgram, RadiiThatDoNotNestAskTheSamePromptAgain) {
  // Centre radii equal to and beyond the outer radius, inner radii equal to and beyond the
  // centre radius, each refused like a value of 0; the radii accepted before them stay.
  Outcome o =
      run_ringgbl("9000\n9000\n10000\n0\n6000\n6000\n7000\n-1\n3000\n1500\n1000\n45\n3\n1\n\n\n");
  EXPECT_EQ(o.out, kBanner + kRout + kRcnt + kRcnt + kRcnt + kRcnt + kRint + kRint + kRint + kRint +
                       kH1 + kH2 + kAngle + kQuestion + kQuestion + kPaper + kReadyPause +
                       "\r\n\x1b[2J" + kEnd);
  EXPECT_EQ(o.printer, printer_bytes(report({"  9000.000", "  3000.000", "  6000.000", "  1500.000",
                                             "1000.000", " 45.000"},
                                            "    30.934")));
  EXPECT_EQ(o.exit_status, 0);
}

TEST(RingGblProgram, FaultInTheAreaLeavesTheReportUpToTheResultsHeading) {
  // The outer face rises 1E38 mm over a run of about 1.2E-7 mm: its gradient overflows.
  const char* typed = "1.0000001\n1\n0.5\n1E38\n1\n45\n";
  const char* err =
      "\r\nRINGGBL(202) : run-time error M6104: MATH\r\n- floating-point error: overflow\r\n";
  Inputs inputs = {"     1.000", "      .500", "     1.000", "**********", "   1.000", " 45.000"};
  Outcome o = run_ringgbl(std::string(typed) + "1\n\n\n");
  EXPECT_EQ(o.err, err);
  EXPECT_EQ(o.exit_status, 132);
  EXPECT_EQ(o.printer, printer_bytes(report_head(inputs)));
  EXPECT_EQ(o.out, kDialog + kQuestion + kPaper + kReadyPause + "\r\n\x1b[2J\r\n");
  // On the console the same records stand on the cleared screen, and no end pause follows.
  o = run_ringgbl(std::string(typed) + "2\n\n\n");
  EXPECT_EQ(o.err, err);
  EXPECT_EQ(o.exit_status, 132);
  std::string head = printer_bytes(report_head(inputs));
  EXPECT_EQ(o.out, kDialog + kQuestion + kReadyPause + "\r\n\x1b[2J\r\n" + head);
}

struct FailureCase {
  const char* typed;
  const char* err;
  int exit_status;
};

TEST(RingGblProgram, FailuresEndTheProgramWithTheirReport) {
  const FailureCase cases[] = {
      {"abc\n", "\r\nRINGGBL(102) : run-time error F6103: READ(CON)\r\n\r\n", 1},
      {"9000\n..5\n", "\r\nRINGGBL(103) : run-time error F6102: READ(CON)\r\n\r\n", 1},
      {"9000\n6000\n\x1a\n", "\r\nRINGGBL(104) : run-time error F6501: READ(CON)\r\n\r\n", 1},
      {"9000\n6000\n3000\n1E39\n", "\r\nRINGGBL(105) : run-time error F6104: READ(CON)\r\n\r\n", 1},
      {"9000\n6000\n3000\n1500\n１\n", "\r\nRINGGBL(106) : run-time error F6103: READ(CON)\r\n\r\n",
       1},
      {"9000\n6000\n3000\n1500\n1000\n",
       "\r\nRINGGBL(107) : run-time error F6501: READ(CON)\r\n\r\n", 1},
      {"9000\n6000\n3000\n1500\n1000\n45\n1.0\n",
       "\r\nRINGGBL(301) : run-time error F6101: READ(CON)\r\n\r\n", 1},
      {"9000\n6000\n3000\n1500\n1000\n45\n2\n",
       "\r\nRINGGBL(302) : run-time error F6501: READ(CON)\r\n\r\n", 1},
      {"9000\n6000\n3000\n1500\n1000\n45\n2\n\n",
       "\r\nRINGGBL(401) : run-time error F6501: READ(CON)\r\n\r\n", 1},
  };
  for (const FailureCase& c : cases) {
    Outcome o = run_ringgbl(c.typed);
    EXPECT_EQ(o.err, c.err) << c.typed;
    EXPECT_EQ(o.exit_status, c.exit_status) << c.typed;
    EXPECT_EQ(o.printer, "") << c.typed;
  }
}

}  // namespace
}  // namespace roof_test
