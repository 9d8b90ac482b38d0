// CONEFULL and ROOFMENU run as whole programs on a UTF-8 console and printer: the exact UTF-8
// bytes of their screens and reports, typed UTF-8 lines against the Shift JIS field rules, the
// settings that choose the encodings and the refusal of a bad one. Plain literals here are Shift
// JIS (compiled like the programs), u8 literals UTF-8.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/file_bytes.h"
#include "tests/program_run.h"
#include "tests/report_records.h"

namespace roof_test {
namespace {

std::string U(const char8_t* text) {
  return reinterpret_cast<const char*>(text);
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

using Env = std::vector<std::pair<std::string, std::string>>;

Outcome run_program(const std::string& program, const std::string& typed, Env env,
                    std::vector<std::string> unset = {}, std::string dir = "") {
  Run r;
  r.program = program;
  r.input = typed;
  r.env = std::move(env);
  r.unset = std::move(unset);
  r.dir = std::move(dir);
  return run(r);
}

Outcome run_conefull(const std::string& typed, Env env = {{"ROOF_ENCODING", "utf-8"}}) {
  return run_program("CONEFULL.EXE", typed, std::move(env));
}

// CONEFULL with the cone of 3000, 1200 and 90 degrees reported on the console, as a UTF-8
// terminal receives it.
const std::string kTitle = U(u8"｢円錐屋根の面積計算｣（完全円錐形）(Version 1.00)");
const std::string kNotice = U(u8"(C) 2026 屋根面積計算グループ");
const std::string kConsoleSession =
    "\x1b[2J\r\n\r\n " + kTitle + "\r\n " + kNotice +
    U(u8"\r\n\r\n 円錐半径 R(mm)を入力："
      u8"\r\n 円錐高さ H(mm)を入力："
      u8"\r\n 円周方向角度(度)を入力："
      u8"\r\n 「計算条件」を印字しますか？"
      u8"\r\n  (1..印字する   2..印字しない): "
      u8"\r\n 準備が出来たらキーをどれか押して下さい\r\n"
      u8"\r\n\x1b[2J\r\n\r\n ") +
    kTitle + "\r\n " + kNotice +
    U(u8"\r\n\r\n *** 入力データ ***"
      u8"\r\n\r\n     半径:  3000.000   高さ:  1200.000  働き:   180.500  (mm)"
      u8"\r\n     円周方向角度： 90.000   (度)"
      u8"\r\n"
      u8"\r\n *** 計算結果 ***"
      u8"\r\n\r\n     勾  配:      .400   (syosu)  勾配角度:21.8014   (deg.)"
      u8"\r\n     斜  長:  3231.099   円周長さ:  4712.389   (mm)"
      u8"\r\n     屋根面積:   7.613   (m2)"
      u8"\r\n\f\b \r"
      u8"\r\n どれかのキーを押すとメニューに戻ります。\r\n"
      u8"\r\nStop - Program terminated.\r\n\r\n");

TEST(Utf8Console, ConeFullReportOnTheConsole) {
  Outcome o = run_conefull("3000\n1200\n90\n2\n\n\n");
  EXPECT_EQ(o.out, kConsoleSession);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.printer, "");
  EXPECT_EQ(o.exit_status, 0);
}

// The report of the cone of 1500, 600 and 360 degrees as the printer receives it.
const std::string kPrinterUtf8 =
    "\r\n " + kTitle + "\r\n " + kNotice +
    U(u8"\r\n\r\n *** 入力データ ***"
      u8"\r\n\r\n     半径:  1500.000   高さ:   600.000  働き:   180.500  (mm)"
      u8"\r\n     円周方向角度：360.000   (度)"
      u8"\r\n"
      u8"\r\n *** 計算結果 ***"
      u8"\r\n\r\n     勾  配:      .400   (syosu)  勾配角度:21.8014   (deg.)"
      u8"\r\n     斜  長:  1615.549   円周長さ:  9424.778   (mm)"
      u8"\r\n     屋根面積:   7.613   (m2)"
      u8"\r\n\f\b \r\r\n");
const std::string kPrinterSjis = printer_bytes(conefull_report());

struct PrinterCase {
  const char* console;
  const char* printer;  // ROOF_PRINTER_ENCODING, nullptr: unset
  bool utf8_printer;
};

void PrintTo(const PrinterCase& c, std::ostream* os) {
  *os << "console " << c.console << ", printer " << (c.printer ? c.printer : "(unset)");
}

class PrinterEncoding : public testing::TestWithParam<PrinterCase> {};

TEST_P(PrinterEncoding, DecidesWhatThePrinterReceives) {
  Env env = {{"ROOF_ENCODING", GetParam().console}};
  if (GetParam().printer != nullptr) env.emplace_back("ROOF_PRINTER_ENCODING", GetParam().printer);
  Outcome o = run_conefull("1500\n600\n360\n1\n\n\n", env);
  // On Windows the printer takes Shift JIS unless its own setting says otherwise.
  bool unset_on_windows = GetParam().printer == nullptr && windows_programs();
  EXPECT_EQ(o.printer, GetParam().utf8_printer && !unset_on_windows ? kPrinterUtf8 : kPrinterSjis);
  // The console keeps its own encoding.
  bool utf8_console = std::string(GetParam().console) == "utf-8";
  EXPECT_NE(o.out.find(utf8_console ? U(u8" 用紙をセットして下さい") : " 用紙をセットして下さい"),
            std::string::npos);
  EXPECT_EQ(o.exit_status, 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, PrinterEncoding,
                         testing::Values(PrinterCase{"utf-8", nullptr, true},
                                         PrinterCase{"utf-8", "sjis", false},
                                         PrinterCase{"sjis", "utf-8", true},
                                         PrinterCase{"sjis", nullptr, false}));

// The same through a printer command: the bytes arrive converted, the page eject intact.
TEST(Utf8Printer, ThroughAPrinterCommand) {
  SKIP_FOR_WINDOWS_PROGRAMS("a POSIX shell printer command");
  std::string file = temp_dir() + "/via-command";
  Outcome o = run_conefull("1500\n600\n360\n1\n\n\n",
                           {{"ROOF_ENCODING", "utf-8"}, {"ROOF_PRINTER", "|cat > " + file}});
  EXPECT_EQ(o.exit_status, 0);
  EXPECT_EQ(file_bytes(file), kPrinterUtf8);
}

struct TypedCase {
  std::string typed;
  std::string err;  // empty: the program ends normally
  int exit_status;
};

void PrintTo(const TypedCase& c, std::ostream* os) {
  *os << testing::PrintToString(c.typed);
}

class Utf8Typed : public testing::TestWithParam<TypedCase> {};

// A typed UTF-8 line meets the field rules in Shift JIS: a full-width digit or blank, a
// half-width katakana, an invalid sequence or a character Shift JIS lacks is a byte outside the
// syntax of a number.
TEST_P(Utf8Typed, MeetsTheFieldRulesInShiftJis) {
  Outcome o = run_conefull(GetParam().typed);
  EXPECT_EQ(o.err, GetParam().err);
  EXPECT_EQ(o.exit_status, GetParam().exit_status);
  EXPECT_FALSE(o.timed_out);
  EXPECT_EQ(o.signal, 0);
}

const std::string kF6103At102 = "\r\nCONEFULL(102) : run-time error F6103: READ(CON)\r\n\r\n";

INSTANTIATE_TEST_SUITE_P(
    Fields, Utf8Typed,
    testing::Values(TypedCase{U(u8"１２\n"), kF6103At102, 1}, TypedCase{U(u8"ｱ\n"), kF6103At102, 1},
                    TypedCase{U(u8"1200　\n"), kF6103At102, 1}, TypedCase{"\xff\n", kF6103At102, 1},
                    TypedCase{"12\xe3\x81\n", kF6103At102, 1},
                    TypedCase{"\x82\x50\n", kF6103At102, 1}, TypedCase{U(u8"3€\n"), kF6103At102, 1},
                    TypedCase{U(u8"1000\n１２\n"),
                              "\r\nCONEFULL(103) : run-time error F6103: READ(CON)\r\n\r\n", 1},
                    TypedCase{U(u8"3000\n1200\n90\n１\n"),
                              "\r\nCONEFULL(301) : run-time error F6101: READ(CON)\r\n\r\n", 1},
                    // Beyond the field's ten columns nothing is looked at.
                    TypedCase{U(u8"3000      ｱ€\n1200\n90\n2\n\n\n"), "", 0},
                    TypedCase{U(u8"3000\n1200\n90\n2   ｱ\n\n\n"), "", 0},
                    // The end-of-file mark is still the end of input.
                    TypedCase{"1000\n\x1a\n",
                              "\r\nCONEFULL(103) : run-time error F6501: READ(CON)\r\n\r\n", 1}));

TEST(Utf8Pause, HandsTheInterpreterTheLineAsTyped) {
  SKIP_FOR_WINDOWS_PROGRAMS("a POSIX shell pause command");
  std::string file = temp_dir() + "/got";
  Outcome o = run_conefull(U(u8"3000\n1200\n90\n2\nprintf %s あｱ１ > ") + file + "\n\n");
  EXPECT_EQ(file_bytes(file), U(u8"あｱ１"));
  EXPECT_EQ(o.exit_status, 0);
}

// Characters are counted in Shift JIS: a half-width katakana alone is one character and runs
// nothing, two of them are a command (unknown to the interpreter, which says so).
TEST(Utf8Pause, CountsShiftJisCharacters) {
  SKIP_FOR_WINDOWS_PROGRAMS("a POSIX shell pause command");
  Outcome o = run_conefull(U(u8"3000\n1200\n90\n2\nｱ\nｱ  \n"));
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.exit_status, 0);
  o = run_conefull(U(u8"3000\n1200\n90\n2\n\nｱｲ\n"));
  EXPECT_NE(o.err.find(U(u8"ｱｲ")), std::string::npos) << o.err;
  EXPECT_EQ(o.exit_status, 0);
}

// The pause keeps 126 bytes of the line in Shift JIS: "echo " and 60 full-width characters are
// 125 bytes and pass whole; a 61st does not fit and the command ends before it.
TEST(Utf8Pause, LineCutInShiftJisBytesAtACharacter) {
  SKIP_FOR_WINDOWS_PROGRAMS("a POSIX shell pause command");
  const std::string shown = U(u8"どれかのキーを押すとメニューに戻ります。\r\n");
  const std::string sixty = repeat(U(u8"あ"), 60);
  for (int n : {60, 61}) {
    Outcome o = run_conefull("3000\n1200\n90\n2\n\necho " + repeat(U(u8"あ"), n) + "\n");
    EXPECT_NE(o.out.find(shown + sixty + "\n\r\nStop"), std::string::npos) << n;
    EXPECT_EQ(o.exit_status, 0) << n;
  }
}

// ROOFMENU: the same menu and end screens as on a Shift JIS console, in UTF-8.
const std::string kMenuScreen =
    U(u8"\x1b[2J\r\n"
      u8"\r\n"
      u8"「屋根面積の計算」(Version 1.00) \r\n"
      u8" (C) 2026 屋根面積計算グループ\r\n"
      u8"\r\n"
      u8" ***** 面積計算メニュー *****\r\n"
      u8"\r\n"
      u8"  1 .. ドーム屋根 (半球面形)  \r\n"
      u8"  2 .. ドーム屋根 (球帯形状)  \r\n"
      u8"  3 .. 円　錐屋根 (完全円錐)  \r\n"
      u8"  4 .. 円　錐屋根 (円錐台形)  \r\n"
      u8"  5 .. アーチ屋根 (完全ｱｰﾁ)   \r\n"
      u8"  6 .. アーチ屋根 (球帯ｱｰﾁ)   \r\n"
      u8"  7 .. ドーナツ屋根(山形断面) \r\n"
      u8"  8 .. ドーナツ屋根(ｱｰﾁ断面 ) \r\n"
      u8"\r\n"
      u8"  9 .. 終  了  \r\n"
      u8"\r\n"
      u8" 番号(1 ... 9)を選択して下さい:");
const std::string kEndScreen =
    U(u8"\x1b[2J\r\n"
      u8"\r\n"
      u8"「屋根面積の計算」(Version 1.00) \r\n"
      u8" (C) 2026 屋根面積計算グループ\r\n"
      u8"\r\n"
      u8" Program END.\r\n");

Outcome run_menu(const std::string& typed, std::string dir = "") {
  return run_program(bin_dir() + "/ROOFMENU", typed, {{"ROOF_ENCODING", "utf-8"}}, {},
                     dir.empty() ? temp_dir() : dir);
}

struct MenuCase {
  std::string typed;
  int menus;  // menu screens before the end screen
};

void PrintTo(const MenuCase& c, std::ostream* os) {
  *os << testing::PrintToString(c.typed);
}

class Utf8Menu : public testing::TestWithParam<MenuCase> {};

TEST_P(Utf8Menu, ScreensAndChoices) {
  Outcome o = run_menu(GetParam().typed);
  EXPECT_EQ(o.out, repeat(kMenuScreen, GetParam().menus) + kEndScreen);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.exit_status, 0);
}

// A full-width digit, an invalid byte or a character Shift JIS lacks is not a digit of the
// choice; after a digit it ends the number like any other character.
INSTANTIATE_TEST_SUITE_P(Lines, Utf8Menu,
                         testing::Values(MenuCase{"9\n", 1}, MenuCase{U(u8"９\n9\n"), 2},
                                         MenuCase{"\xff"
                                                  "9\n9\n",
                                                  2},
                                         MenuCase{U(u8"€9\n9\n"), 2}, MenuCase{U(u8"9９\n"), 1},
                                         MenuCase{"9\xe3\n", 1},
                                         MenuCase{U(u8"+９\n0９\n9\n"), 3}));

// A whole session in the suite's folder: the cone computed and shown, back to the menu, the end.
TEST(Utf8Menu, SessionWithConeFull) {
  Outcome o = run_menu("3\n3000\n1200\n90\n2\n\n\n9\n", bin_dir());
  EXPECT_EQ(o.out, kMenuScreen + kConsoleSession + kMenuScreen + kEndScreen);
  EXPECT_EQ(o.exit_status, 0);
}

struct LocaleCase {
  Env env;
  bool utf8;
};

void PrintTo(const LocaleCase& c, std::ostream* os) {
  for (const auto& [name, value] : c.env) *os << name << '=' << value << ' ';
}

class FollowsTheLocale : public testing::TestWithParam<LocaleCase> {};

// With ROOF_ENCODING unset, both programs follow the locale's character set.
TEST_P(FollowsTheLocale, WithoutTheSetting) {
  SKIP_FOR_WINDOWS_PROGRAMS("the locale; on Windows the console code page decides");
  const std::string menu_line = "  3 .. 円　錐屋根 (完全円錐)  ";
  const std::string prompt = " 円錐半径 R(mm)を入力：";
  Outcome menu =
      run_program(bin_dir() + "/ROOFMENU", "9\n", GetParam().env, {"ROOF_ENCODING"}, temp_dir());
  Outcome cone = run_program("CONEFULL.EXE", "abc\n", GetParam().env, {"ROOF_ENCODING"});
  bool utf8 = GetParam().utf8;
  EXPECT_NE(menu.out.find(utf8 ? U(u8"  3 .. 円　錐屋根 (完全円錐)  ") : menu_line),
            std::string::npos);
  EXPECT_NE(cone.out.find(utf8 ? U(u8" 円錐半径 R(mm)を入力：") : prompt), std::string::npos);
  EXPECT_EQ(menu.exit_status, 0);
  EXPECT_EQ(cone.exit_status, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, FollowsTheLocale,
    testing::Values(LocaleCase{{{"LANG", "C.UTF-8"}}, true}, LocaleCase{{{"LANG", "C"}}, false},
                    LocaleCase{{{"LANG", "C"}, {"LC_ALL", "C.UTF-8"}}, true},
                    LocaleCase{{{"LANG", "C.UTF-8"}, {"LC_CTYPE", "C"}}, false},
                    LocaleCase{{{"LANG", "C.UTF-8"}, {"ROOF_ENCODING", "sjis"}}, false},
                    LocaleCase{{{"LANG", "C"}, {"ROOF_ENCODING", "utf-8"}}, true}));

struct BadSetting {
  std::string program;
  std::string name, value;
};

void PrintTo(const BadSetting& b, std::ostream* os) {
  *os << b.program << ' ' << b.name << '=' << b.value;
}

class RefusedSetting : public testing::TestWithParam<BadSetting> {};

// A setup error, before anything is shown or read: one line naming the accepted values, status 2.
TEST_P(RefusedSetting, EndsTheProgramAtStart) {
  const BadSetting& b = GetParam();
  std::string program = b.program == "ROOFMENU" ? bin_dir() + "/ROOFMENU" : b.program;
  Outcome o = run_program(program, "3000\n1200\n90\n1\n\n\n", {{b.name, b.value}}, {}, "");
  EXPECT_EQ(o.err, b.name + "=\"" + b.value + "\" is not an accepted value: use sjis or utf-8\n");
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.printer, "");
  EXPECT_EQ(o.exit_status, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Values, RefusedSetting,
    testing::Values(BadSetting{"CONEFULL.EXE", "ROOF_ENCODING", "UTF-8"},
                    BadSetting{"CONEFULL.EXE", "ROOF_ENCODING", "shift_jis"},
                    BadSetting{"CONEFULL.EXE", "ROOF_PRINTER_ENCODING", "utf8"},
                    BadSetting{"ROOFMENU", "ROOF_ENCODING", "cp932"},
                    BadSetting{"ROOFMENU", "ROOF_PRINTER_ENCODING", "latin1"}));

}  // namespace
}  // namespace roof_test
