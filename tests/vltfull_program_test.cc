// VLTFULL run as a whole program: typed lines in, exact console, error and printer bytes out.
#include <gtest/gtest.h>

#include "tests/dialog_screens.h"

namespace roof_test {
namespace {

const std::string kTitle = "｢アーチ屋根の面積計算｣（完全アーチ）(Version 1.00)";
const std::string kNotice = kMakerNotice;

Outcome run_vltfull(const std::string& typed) {
  return run_typed("VLTFULL.EXE", typed);
}

// The screen up to and with the five prompts, each answered (the typed values are not echoed
// through a pipe).
const std::string kDialog = "\x1b[2J\r\n\r\n " + kTitle + "\r\n " + kNotice +
                            "\r\n"
                            "\r\n 半弦長 L1(mm)を入力: "
                            "\r\n 高  さ H(mm)を入力: "
                            "\r\n 桁行長 L0(mm)を入力: "
                            "\r\n 板長さ L(mm)を入力: "
                            "\r\n 最小勾配を入力: ";
const std::string kQuestion =
    "\r\n 「計算条件」を印字しますか？\r\n  (1..印字する 2..印字しない): ";
const std::string kEnd = end_screen(" どれかのキーを押すとメニューに戻ります。");

TEST(VltFullProgram, ReportOnTheConsole) {
  Outcome o = run_vltfull("5000\n1000\n10000\n3000\n0.05\n2\n\n\n");
  EXPECT_EQ(o.out, kDialog + kQuestion + kReadyPause + "\r\n\x1b[2J" + "\r\n\r\n " + kTitle +
                       "\r\n " + kNotice +
                       "\r\n\r\n *** 入力データ ***"
                       "\r\n\r\n     下側半弦長:  5000.000   高さ:    1000.000   (mm)"
                       "\r\n     働き幅:　　   182.000   板長:    3000.000   (mm)"
                       "\r\n     桁行長:　　 10000.000   (mm)"
                       "\r\n     最小勾配値:    .05000   (syosu)"
                       "\r\n\r\n *** 計算結果 ***"
                       "\r\n\r\n     計算半径: 13000.000   頂部半弦長:   649.189  (mm)"
                       "\r\n     流れ長さ:  4482.825   円周長さ:   31415.930  (mm)"
                       "\r\n     屋根面積:    89.657   (m2)(頂部を除く)"
                       "\r\n     屋根面積:   102.646   (m2)(頂部を含む)"
                       "\r\n\f\b \r" +
                       kEnd);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.printer, "");
  EXPECT_EQ(o.exit_status, 0);
}

// A minimum slope steeper than the roof at its eaves: the crown strip is the whole roof.
TEST(VltFullProgram, ReportOnThePrinter) {
  Outcome o = run_vltfull("5000\n1000\n10000\n3000\n1.0\n1\n\n\n");
  EXPECT_EQ(o.out, kDialog + kQuestion + "\r\n 用紙をセットして下さい" + kReadyPause +
                       "\r\n\x1b[2J" + kEnd);
  EXPECT_EQ(o.printer, "\r\n " + kTitle + "\r\n " + kNotice +
                           "\r\n\r\n *** 入力データ ***"
                           "\r\n\r\n     下側半弦長:  5000.000   高さ:    1000.000   (mm)"
                           "\r\n     働き幅:　　   182.000   板長:    3000.000   (mm)"
                           "\r\n     桁行長:　　 10000.000   (mm)"
                           "\r\n     最小勾配値:   1.00000   (syosu)"
                           "\r\n\r\n *** 計算結果 ***"
                           "\r\n\r\n     計算半径: 13000.000   頂部半弦長:  5000.000  (mm)"
                           "\r\n     流れ長さ:      .000   円周長さ:   31415.930  (mm)"
                           "\r\n     屋根面積:      .000   (m2)(頂部を除く)"
                           "\r\n     屋根面積:   102.646   (m2)(頂部を含む)"
                           "\r\n\f\b \r\r\n");
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.exit_status, 0);
}

// The report records for one roof, each field as the report prints it.
std::vector<Record> report(const char* L1, const char* H, const char* L0, const char* L,
                           const char* m, const char* R, const char* Lc, const char* F,
                           const char* C, const char* S1, const char* S2) {
  std::vector<Record> r = banner_records(kTitle);
  std::vector<Record> body = {
      {'0', " *** 入力データ ***"},
      {'0', std::string("     下側半弦長:") + L1 + "   高さ:  " + H + "   (mm)"},
      {' ', std::string("     働き幅:　　   182.000   板長:  ") + L + "   (mm)"},
      {' ', std::string("     桁行長:　　") + L0 + "   (mm)"},
      {' ', std::string("     最小勾配値:  ") + m + "   (syosu)"},
      {'0', " *** 計算結果 ***"},
      {'0', std::string("     計算半径:") + R + "   頂部半弦長:" + Lc + "  (mm)"},
      {' ', std::string("     流れ長さ:") + F + "   円周長さ:  " + C + "  (mm)"},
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

TEST(VltFullProgram, PrintedResults) {
  const PrintedCase cases[] = {
      // The panel length shows in the input data and nowhere else.
      {"5000\n1000\n10000\n1\n0.05\n",
       report("  5000.000", "  1000.000", " 10000.000", "     1.000", "  .05000", " 13000.000",
              "   649.189", "  4482.825", " 31415.930", "  89.657", " 102.646")},
      // A half circle.
      {"5000\n5000\n10000\n3000\n0.05\n",
       report("  5000.000", "  5000.000", " 10000.000", "  3000.000", "  .05000", "  5000.000",
              "   249.688", "  7604.190", " 31415.930", " 152.084", " 157.080")},
      // Less than a half circle, then more than one on the same circle: the arc then reaches down
      // to the eaves below the centre.
      {"3000\n1500\n10000\n3000\n0.05\n",
       report("  3000.000", "  1500.000", " 10000.000", "  3000.000", "  .05000", "  3750.000",
              "   187.266", "  3290.013", " 18849.560", "  65.800", "  69.547")},
      {"3000\n6000\n10000\n3000\n0.05\n",
       report("  3000.000", "  6000.000", " 10000.000", "  3000.000", "  .05000", "  3750.000",
              "   187.266", "  8116.271", " 18849.560", " 162.325", " 166.072")},
      // Values wider than their fields: a minimum slope of 100, lengths of 1000000 mm or more, an
      // area of 10000 m2 or more.
      {"1000000\n1000000\n10000\n3000\n100\n",
       report("**********", "**********", " 10000.000", "  3000.000", "********", "**********",
              "999950.000", "  9999.752", "**********", " 199.995", "********")},
  };
  for (const PrintedCase& c : cases) expect_printed("VLTFULL.EXE", c.typed, c.records);
}

TEST(VltFullProgram, RefusedValuesAskTheSamePromptAgain) {
  // Each prompt refuses one value (0, a negative value, an empty line, 1E-50, 0); the print
  // question refuses 3 and 0 before 2.
  Outcome o = run_vltfull("0\n5000\n-1\n1000\n\n10000\n1E-50\n3000\n0\n0.05\n3\n0\n2\n\n\n");
  std::string expected_start = "\x1b[2J\r\n\r\n " + kTitle + "\r\n " + kNotice + "\r\n" +
                               "\r\n 半弦長 L1(mm)を入力: \r\n 半弦長 L1(mm)を入力: " +
                               "\r\n 高  さ H(mm)を入力: \r\n 高  さ H(mm)を入力: " +
                               "\r\n 桁行長 L0(mm)を入力: \r\n 桁行長 L0(mm)を入力: " +
                               "\r\n 板長さ L(mm)を入力: \r\n 板長さ L(mm)を入力: " +
                               "\r\n 最小勾配を入力: \r\n 最小勾配を入力: " + kQuestion +
                               kQuestion + kQuestion + kReadyPause;
  EXPECT_EQ(o.out.substr(0, expected_start.size()), expected_start);
  EXPECT_NE(o.out.find("頂部半弦長:   649.189  (mm)"), std::string::npos);
  EXPECT_EQ(o.exit_status, 0);
}

struct FailureCase {
  const char* typed;
  const char* err;
  int exit_status;
};

TEST(VltFullProgram, FailuresEndTheProgramWithTheirReport) {
  const FailureCase cases[] = {
      {"abc\n", "\r\nVLTFULL(102) : run-time error F6103: READ(CON)\r\n\r\n", 1},
      {"5000\n1000\n10000\n3000\n..5\n",
       "\r\nVLTFULL(107) : run-time error F6102: READ(CON)\r\n\r\n", 1},
      {"5000\n1000\n10000\n", "\r\nVLTFULL(106) : run-time error F6501: READ(CON)\r\n\r\n", 1},
      {"5000\n1000\n10000\n3000\n0.05\nx\n",
       "\r\nVLTFULL(301) : run-time error F6101: READ(CON)\r\n\r\n", 1},
      {"1E19\n0.1\n10000\n3000\n0.05\n",
       "\r\nVLTFULL(201) : run-time error M6104: MATH\r\n- floating-point error: overflow\r\n",
       132},
  };
  for (const FailureCase& c : cases) {
    Outcome o = run_vltfull(c.typed);
    EXPECT_EQ(o.err, c.err) << c.typed;
    EXPECT_EQ(o.exit_status, c.exit_status) << c.typed;
    EXPECT_EQ(o.printer, "") << c.typed;
  }
}

// The fault ends the run before the print question; the typed line has already ended the last
// prompt's line, so nothing follows it.
TEST(VltFullProgram, OverflowStopsBeforeTheReport) {
  Outcome o = run_vltfull("1E19\n0.1\n10000\n3000\n0.05\n");
  EXPECT_EQ(o.out, kDialog);
}

}  // namespace
}  // namespace roof_test
