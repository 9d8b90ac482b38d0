// RINGVLT run as a whole program: typed lines in, exact console, error and printer bytes out.
#include <gtest/gtest.h>

#include "tests/dialog_screens.h"

namespace roof_test {
namespace {

const std::string kTitle = "｢ドーナツ屋根の面積計算｣（ｱｰﾁ断面） (Version 1.00)";
const std::string kNotice = kMakerNotice;

Outcome run_ringvlt(const std::string& typed) {
  return run_typed("RINGVLT.EXE", typed);
}

// The prompts as the screen shows them, each on its own line after an empty one.
const std::string kRout = "\r\n ドーナツ外側半径 Rout(mm)を入力:";
const std::string kRcnt = "\r\n ドーナツ中心半径 Rcnt(mm)を入力:";
const std::string kRint = "\r\n ドーナツ内側半径 Rint(mm)を入力:";
const std::string kH = "\r\n アーチ断面 高さ H(mm)を入力：";
const std::string kSlope = "\r\n 最小勾配を入力：";
const std::string kAngle = "\r\n 円周方向角度(度)を入力：";

// The screen up to and with the six prompts, each answered (the typed values are not echoed
// through a pipe).
const std::string kBanner = "\x1b[2J\r\n\r\n " + kTitle + "\r\n " + kNotice + "\r\n";
const std::string kDialog = kBanner + kRout + kRcnt + kRint + kH + kSlope + kAngle;
const std::string kQuestion =
    "\r\n 「計算条件」を印字しますか？\r\n  (1..印字する  2..印字しない): ";
const std::string kEnd = end_screen(" どれかのキーを押すとメニューに戻ります。");

TEST(RingVltProgram, ReportOnTheConsole) {
  Outcome o = run_ringvlt("9000\n6000\n3000\n1500\n0.05\n60\n2\n\n\n");
  EXPECT_EQ(o.out, kDialog + kQuestion + kReadyPause + "\r\n\x1b[2J" + "\r\n\r\n " + kTitle +
                       "\r\n " + kNotice +
                       "\r\n\r\n *** 入力データ ***"
                       "\r\n\r\n     ｱｰﾁ外側半径:  9000.000   ｱｰﾁ中心半径:  6000.000   (mm)"
                       "\r\n     ｱｰﾁ内側半径:  3000.000   (mm)"
                       "\r\n     ｱ-ﾁ半弦長:    3000.000   高さ:  1500.000   (mm)"
                       "\r\n     働き幅: 　     180.500   (mm)"
                       "\r\n     最小勾配値:       .050   (syosu)"
                       "\r\n     円周方向角度：  60.000   (度)"
                       "\r\n"
                       "\r\n *** 計算結果 ***"
                       "\r\n\r\n     計算半径:  3750.000   頂部半弦長:   187.266  (mm)"
                       "\r\n     流れ長さ:  3290.013   円周長さ:    9424.778  (mm)"
                       "\r\n     内側断面"
                       "\r\n     屋根面積:    41.344   (m2)(頂部を除く)"
                       "\r\n     屋根面積:    43.698   (m2)(頂部を含む)"
                       "\r\n\f\b \r" +
                       kEnd);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.printer, "");
  EXPECT_EQ(o.exit_status, 0);
}

TEST(RingVltProgram, ReportOnThePrinter) {
  Outcome o = run_ringvlt("9000\n6000\n3000\n1500\n0.05\n720\n1\n\n\n");
  EXPECT_EQ(o.out, kDialog + kQuestion + "\r\n 用紙をセットして下さい" + kReadyPause +
                       "\r\n\x1b[2J" + kEnd);
  EXPECT_EQ(o.printer, "\r\n " + kTitle + "\r\n " + kNotice +
                           "\r\n\r\n *** 入力データ ***"
                           "\r\n\r\n     ｱｰﾁ外側半径:  9000.000   ｱｰﾁ中心半径:  6000.000   (mm)"
                           "\r\n     ｱｰﾁ内側半径:  3000.000   (mm)"
                           "\r\n     ｱ-ﾁ半弦長:    3000.000   高さ:  1500.000   (mm)"
                           "\r\n     働き幅: 　     180.500   (mm)"
                           "\r\n     最小勾配値:       .050   (syosu)"
                           "\r\n     円周方向角度： 720.000   (度)"
                           "\r\n"
                           "\r\n *** 計算結果 ***"
                           "\r\n\r\n     計算半径:  3750.000   頂部半弦長:   187.266  (mm)"
                           "\r\n     流れ長さ:  3290.013   円周長さ:  113097.300  (mm)"
                           "\r\n     内側断面"
                           "\r\n     屋根面積:   496.122   (m2)(頂部を除く)"
                           "\r\n     屋根面積:   524.373   (m2)(頂部を含む)"
                           "\r\n\f\b \r\r\n");
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.exit_status, 0);
}

// The printed fields of one roof, in the order of the report.
struct Fields {
  const char *Rout, *Rcnt, *Rint, *D, *H, *m, *A, *Rarc, *Lc, *L, *C, *S1, *S2;
};

std::vector<Record> report(const Fields& f) {
  auto s = [](const char* text) { return std::string(text); };
  std::vector<Record> r = banner_records(kTitle);
  std::vector<Record> body = {
      {'0', " *** 入力データ ***"},
      {'0', "     ｱｰﾁ外側半径:" + s(f.Rout) + "   ｱｰﾁ中心半径:" + f.Rcnt + "   (mm)"},
      {' ', "     ｱｰﾁ内側半径:" + s(f.Rint) + "   (mm)"},
      {' ', "     ｱ-ﾁ半弦長:  " + s(f.D) + "   高さ:" + f.H + "   (mm)"},
      {' ', "     働き幅: 　     180.500   (mm)"},
      {' ', "     最小勾配値:  " + s(f.m) + "   (syosu)"},
      {' ', "     円周方向角度：" + s(f.A) + "   (度)"},
      {' ', ""},
      {' ', " *** 計算結果 ***"},
      {'0', "     計算半径:" + s(f.Rarc) + "   頂部半弦長:" + f.Lc + "  (mm)"},
      {' ', "     流れ長さ:" + s(f.L) + "   円周長さ:  " + f.C + "  (mm)"},
      {' ', "     内側断面"},
      {' ', "     屋根面積:  " + s(f.S1) + "   (m2)(頂部を除く)"},
      {' ', "     屋根面積:  " + s(f.S2) + "   (m2)(頂部を含む)"},
      {'1', ""},
  };
  r.insert(r.end(), body.begin(), body.end());
  return r;
}

struct PrintedCase {
  const char* typed;  // the six values, one a line
  Fields printed;
};

TEST(RingVltProgram, PrintedResults) {
  const PrintedCase cases[] = {
      {"9000\n6000\n3000\n1500\n.05\n60\n",
       {"  9000.000", "  6000.000", "  3000.000", "  3000.000", "  1500.000", "     .050",
        "  60.000", "  3750.000", "   187.266", "  3290.013", "  9424.778", "  41.344",
        "  43.698"}},
      // Rint enters no result, wherever it lies.
      {"9000\n6000\n12000\n1500\n.05\n60\n",
       {"  9000.000", "  6000.000", " 12000.000", "  3000.000", "  1500.000", "     .050",
        "  60.000", "  3750.000", "   187.266", "  3290.013", "  9424.778", "  41.344",
        "  43.698"}},
      // A rise below the half-chord: the minor arc of the circle of radius 3250.
      {"9000\n6000\n3000\n2000\n0.1\n60\n",
       {"  9000.000", "  6000.000", "  3000.000", "  3000.000", "  2000.000", "     .100",
        "  60.000", "  3250.000", "   323.387", "  3498.094", "  9424.778", "  43.958",
        "  48.029"}},
      // The same circle with the rise above the half-chord: the major arc.
      {"9000\n6000\n3000\n4500\n0.1\n60\n",
       {"  9000.000", "  6000.000", "  3000.000", "  3000.000", "  4500.000", "     .100",
        "  60.000", "  3250.000", "   323.387", "  6064.236", "  9424.778", "  76.205",
        "  80.276"}},
      // A minimum slope steeper than the arch anywhere: the crown strip is the whole section.
      {"9000\n6000\n3000\n1500\n2\n60\n",
       {"  9000.000", "  6000.000", "  3000.000", "  3000.000", "  1500.000", "    2.000",
        "  60.000", "  3750.000", "  3000.000", "      .000", "  9424.778", "    .000",
        "  43.698"}},
      // Areas of 10000 m2 or more do not fit F8.3, while the circumference still fits F10.3.
      {"70000\n50000\n30000\n20000\n0.05\n360\n",
       {" 70000.000", " 50000.000", " 30000.000", " 20000.000", " 20000.000", "     .050",
        " 360.000", " 20000.000", "   998.752", " 30416.760", "439823.000", "********",
        "********"}},
      // A length of 1000000 mm or more in F10.3, a slope of 100000 in F9.3, an angle of 10000 in
      // F8.3.
      {"1000000\n999000\n1\n1000\n100000\n10000\n",
       {"**********", "999000.000", "     1.000", "  1000.000", "  1000.000", "*********",
        "********", "  1000.000", "  1000.000", "      .010", "**********", "   3.492",
        "********"}},
  };
  for (const PrintedCase& c : cases) expect_printed("RINGVLT.EXE", c.typed, report(c.printed));
}

TEST(RingVltProgram, RefusedValuesAskTheSamePromptAgain) {
  // 0, a negative value and an empty line at the outer radius; a centre radius equal to and one
  // beyond the outer radius; 1E-50 (0 as a 32-bit real) at the rise; then the print question
  // answered 3, 0 and -2 before 1.
  Outcome o = run_ringvlt(
      "0\n-5\n\n9000\n9000\n9500\n6000\n3000\n1E-50\n1500\n0.05\n60\n3\n0\n-2\n1\n\n\n");
  EXPECT_EQ(o.out, kBanner + kRout + kRout + kRout + kRout + kRcnt + kRcnt + kRcnt + kRint + kH +
                       kH + kSlope + kAngle + kQuestion + kQuestion + kQuestion + kQuestion +
                       "\r\n 用紙をセットして下さい" + kReadyPause + "\r\n\x1b[2J" + kEnd);
  // The outer radius stays as first accepted, the centre radius is the one accepted last.
  EXPECT_NE(o.printer.find("ｱｰﾁ外側半径:  9000.000   ｱｰﾁ中心半径:  6000.000   (mm)"),
            std::string::npos);
  EXPECT_NE(o.printer.find("屋根面積:    43.698"), std::string::npos);
  EXPECT_EQ(o.exit_status, 0);
}

struct FailureCase {
  const char* typed;
  const char* err;
  int exit_status;
};

TEST(RingVltProgram, FailuresEndTheProgramWithTheirReport) {
  const FailureCase cases[] = {
      {"abc\n", "\r\nRINGVLT(102) : run-time error F6103: READ(CON)\r\n\r\n", 1},
      {"9000\n１２\n", "\r\nRINGVLT(103) : run-time error F6103: READ(CON)\r\n\r\n", 1},
      {"9000\n6000\n1E39\n", "\r\nRINGVLT(104) : run-time error F6104: READ(CON)\r\n\r\n", 1},
      {"9000\n6000\n\x1a\n", "\r\nRINGVLT(104) : run-time error F6501: READ(CON)\r\n\r\n", 1},
      {"9000\n6000\n3000\n1.5E\n", "\r\nRINGVLT(105) : run-time error F6103: READ(CON)\r\n\r\n", 1},
      {"9000\n6000\n3000\n1500\n", "\r\nRINGVLT(106) : run-time error F6501: READ(CON)\r\n\r\n", 1},
      {"9000\n6000\n3000\n1500\n.05\n..5\n",
       "\r\nRINGVLT(107) : run-time error F6102: READ(CON)\r\n\r\n", 1},
      {"9000\n6000\n3000\n1500\n.05\n60\nx\n",
       "\r\nRINGVLT(301) : run-time error F6101: READ(CON)\r\n\r\n", 1},
      {"9000\n6000\n3000\n1500\n.05\n60\n2\n",
       "\r\nRINGVLT(302) : run-time error F6501: READ(CON)\r\n\r\n", 1},
      {"9000\n6000\n3000\n1500\n.05\n60\n2\n\n",
       "\r\nRINGVLT(401) : run-time error F6501: READ(CON)\r\n\r\n", 1},
      // A rise of 1E-35 mm under a half-chord of 10000 mm: the arch radius is about 5E42.
      {"20000\n10000\n3000\n1E-35\n.05\n60\n1\n\n\n",
       "\r\nRINGVLT(203) : run-time error M6104: MATH\r\n- floating-point error: overflow\r\n",
       132},
  };
  for (const FailureCase& c : cases) {
    Outcome o = run_ringvlt(c.typed);
    EXPECT_EQ(o.err, c.err) << c.typed;
    EXPECT_EQ(o.exit_status, c.exit_status) << c.typed;
    EXPECT_EQ(o.printer, "") << c.typed;
  }
}

}  // namespace
}  // namespace roof_test
