// ROOFMENU run as a whole program: the exact bytes of its screens, its answer to every kind of
// typed line, and how it starts and waits for the calculation programs (stand-ins here).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "frame/maker_notice.h"
#include "tests/file_bytes.h"
#include "tests/program_run.h"

namespace {

using roof_test::Outcome;

const std::string kMenuScreen = std::string() +
                                "\x1b[2J\r\n"
                                "\r\n"
                                "「屋根面積の計算」(Version 1.00) \r\n"
                                " " +
                                roof::kMakerNotice +
                                "\r\n"
                                "\r\n"
                                " ***** 面積計算メニュー *****\r\n"
                                "\r\n"
                                "  1 .. ドーム屋根 (半球面形)  \r\n"
                                "  2 .. ドーム屋根 (球帯形状)  \r\n"
                                "  3 .. 円　錐屋根 (完全円錐)  \r\n"
                                "  4 .. 円　錐屋根 (円錐台形)  \r\n"
                                "  5 .. アーチ屋根 (完全ｱｰﾁ)   \r\n"
                                "  6 .. アーチ屋根 (球帯ｱｰﾁ)   \r\n"
                                "  7 .. ドーナツ屋根(山形断面) \r\n"
                                "  8 .. ドーナツ屋根(ｱｰﾁ断面 ) \r\n"
                                "\r\n"
                                "  9 .. 終  了  \r\n"
                                "\r\n"
                                " 番号(1 ... 9)を選択して下さい:";

const std::string kEndScreen = std::string() +
                               "\x1b[2J\r\n"
                               "\r\n"
                               "「屋根面積の計算」(Version 1.00) \r\n"
                               " " +
                               roof::kMakerNotice +
                               "\r\n"
                               "\r\n"
                               " Program END.\r\n";

const char* const kProgramFiles[] = {"CAPFULL.EXE", "CAPZONE.EXE", "CONEFULL.EXE", "CONECUT.EXE",
                                     "VLTFULL.EXE", "VLTZONE.EXE", "RINGGBL.EXE",  "RINGVLT.EXE"};

// The menu shown `rounds` times, then the end screen: a session without program output.
std::string session(int rounds) {
  std::string s;
  for (int i = 0; i < rounds; ++i) s += kMenuScreen;
  return s + kEndScreen;
}

// Runs the launcher with `input` typed, in `dir` (a fresh empty folder when not given), so that
// only the stand-ins a test puts there can be started.
Outcome run_menu(const std::string& input, std::string dir = "", bool stdin_as_file = false,
                 std::vector<std::pair<std::string, std::string>> env = {}) {
  roof_test::Run run;
  run.program = roof_test::bin_dir() + "/ROOFMENU";
  run.input = input;
  run.dir = dir.empty() ? roof_test::temp_dir() : dir;
  run.stdin_as_file = stdin_as_file;
  run.env = std::move(env);
  return roof_test::run(run);
}

// A shell script stand-in for a calculation program.
void write_script(const std::string& path, const std::string& body,
                  std::filesystem::perms perms = std::filesystem::perms::owner_all) {
  std::ofstream(path, std::ios::binary) << "#!/bin/sh\n" << body << "\n";
  std::filesystem::permissions(path, perms);
}

std::vector<std::string> split_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2) {
    lines.push_back(bytes.substr(at, end - at));
  }
  lines.push_back(bytes.substr(at));
  return lines;
}

// Every session ends the same way: exit status 0, nothing on standard error, no hang.
void expect_clean_end(const Outcome& o) {
  EXPECT_FALSE(o.timed_out);
  EXPECT_EQ(o.signal, 0);
  EXPECT_EQ(o.exit_status, 0);
  EXPECT_EQ(o.err, "");
}

TEST(RoofMenuScreens, NineShowsTheMenuThenTheEndScreen) {
  Outcome o = run_menu("9\n");
  EXPECT_EQ(o.out, kMenuScreen + kEndScreen);
  expect_clean_end(o);
}

// Independent of how this test is compiled: the bytes on the screen are Shift JIS and every menu
// line fills its 30 columns, on the screen line where it belongs.
TEST(RoofMenuScreens, MenuLinesAreThirtyBytesOfShiftJis) {
  Outcome o = run_menu("9\n");
  std::vector<std::string> lines = split_lines(o.out.substr(0, o.out.size() - kEndScreen.size()));
  ASSERT_EQ(lines.size(), 19u);  // screen lines 1 to 19 after the clear
  EXPECT_EQ(lines[0], "\x1b[2J");
  for (int choice = 1; choice <= 8; ++choice) {
    const std::string& line = lines[6 + choice];  // screen lines 8 to 15
    EXPECT_EQ(line.size(), 30u) << "menu line " << choice;
    EXPECT_EQ(line.substr(0, 7), "  " + std::to_string(choice) + " .. ") << "menu line " << choice;
  }
  // "  3 .. 円　錐屋根 (完全円錐)  " with its full-width space 0x81 0x40.
  EXPECT_EQ(lines[9],
            "\x20\x20\x33\x20\x2e\x2e\x20\x89\x7e\x81\x40\x90\x8d\x89\xae\x8d\xaa\x20\x28\x8a\xae"
            "\x91\x53\x89\x7e\x90\x8d\x29\x20\x20");
  // Half-width katakana ｱｰﾁ are single bytes.
  EXPECT_NE(lines[11].find("\xb1\xb0\xc1"), std::string::npos);
  EXPECT_EQ(lines[16], "  9 .. 終  了  ");
  EXPECT_EQ(lines[18], " 番号(1 ... 9)を選択して下さい:");
}

class RoofMenuEnds : public testing::TestWithParam<std::string> {};

TEST_P(RoofMenuEnds, WithTheEndScreenAndStatusZero) {
  Outcome o = run_menu(GetParam());
  EXPECT_EQ(o.out, session(1));
  expect_clean_end(o);
}

INSTANTIATE_TEST_SUITE_P(ChoiceNine, RoofMenuEnds,
                         testing::Values("9\n", " 9\n", "+9\n", "9x\n", "\t9\n", "9\r\n",
                                         "000000009\n", "9",
                                         // Only the low 16 bits of the number count.
                                         "65545\n", "-65527\n"));

class RoofMenuRedraws : public testing::TestWithParam<std::string> {};

TEST_P(RoofMenuRedraws, TheMenuWithoutAMessage) {
  Outcome o = run_menu(GetParam() + "\n9\n");
  EXPECT_EQ(o.out, session(2));
  expect_clean_end(o);
}

INSTANTIATE_TEST_SUITE_P(NotOneToNine, RoofMenuRedraws,
                         testing::Values("0", "-1", "10", "abc", "", "   ", "+ 9", "-9", "99",
                                         "32777", "65536"));

struct Typed {
  std::string input;
  bool stdin_as_file;
  int rounds;  // menus shown before the end screen
};

void PrintTo(const Typed& t, std::ostream* os) {
  std::string shown = t.input.size() <= 40 ? t.input : t.input.substr(0, 20) + "...";
  *os << testing::PrintToString(shown) << " (" << t.input.size() << " bytes)"
      << (t.stdin_as_file ? " from a file" : " from a pipe");
}

class RoofMenuSession : public testing::TestWithParam<Typed> {};

TEST_P(RoofMenuSession, ShowsTheMenuForEveryLineRead) {
  Outcome o = run_menu(GetParam().input, "", GetParam().stdin_as_file);
  EXPECT_EQ(o.out, session(GetParam().rounds));
  expect_clean_end(o);
}

// With no line left to read the suite ends as with 9, instead of waiting or redrawing forever.
INSTANTIATE_TEST_SUITE_P(EndOfInput, RoofMenuSession,
                         testing::Values(Typed{"", false, 1}, Typed{"", true, 1},
                                         Typed{"0\n", false, 2}, Typed{"0\n0\n", true, 3},
                                         Typed{"abc", false, 2}, Typed{"abc", true, 2}));

// Only the first nine characters of a line count; the rest is dropped, not read as a next line.
INSTANTIATE_TEST_SUITE_P(LongLines, RoofMenuSession,
                         testing::Values(Typed{"0000000009\n0\n", false, 3},
                                         Typed{"0000000009\n0\n", true, 3},
                                         Typed{"         9\n", false, 2},
                                         Typed{"1234567899\n9\n", false, 2},
                                         Typed{"9" + std::string(300, 'x') + "\n", false, 1},
                                         Typed{"9" + std::string(3000, 'x') + "\n", true, 1},
                                         Typed{std::string(3000, '0') + "9\n9\n", false, 2}));

// A folder with a script stand-in for each of the eight programs. Each one logs its $0 and the
// launcher's environment mark, and shows its name on the screen.
std::string folder_of_stand_ins() {
  std::string dir = roof_test::temp_dir();
  for (const char* file : kProgramFiles) {
    write_script(dir + "/" + file,
                 "printf '%s %s\\n' \"$0\" \"$ROOF_MARK\" >> started.log\n"
                 "printf '[%s]' \"$0\"");
  }
  return dir;
}

TEST(RoofMenuStarts, EachChoiceItsProgramInTheCurrentFolder) {
  SKIP_FOR_WINDOWS_PROGRAMS(
      "its stand-ins are shell scripts; ArgumentZeroIsTheFileNameAndTheOnlyArgument starts a "
      "Windows stand-in");
  std::string dir = folder_of_stand_ins();
  Outcome o = run_menu("1\n2\n3\n4\n5\n6\n7\n8\n9\n", dir, false, {{"ROOF_MARK", "passed-on"}});
  std::string log, out;
  for (const char* file : kProgramFiles) {
    log += std::string(file) + " passed-on\n";
    out += kMenuScreen + "[" + file + "]";  // the menu is out before the program shows anything
  }
  EXPECT_EQ(roof_test::file_bytes(dir + "/started.log"), log);
  EXPECT_EQ(o.out, out + kMenuScreen + kEndScreen);
  expect_clean_end(o);
}

struct Started {
  std::string line;
  std::string file;
};

void PrintTo(const Started& s, std::ostream* os) {
  *os << '"' << s.line << "\" starts " << s.file;
}

class RoofMenuChoice : public testing::TestWithParam<Started> {};

TEST_P(RoofMenuChoice, StartsTheProgramOfItsNumber) {
  SKIP_FOR_WINDOWS_PROGRAMS("its stand-ins are shell scripts");
  std::string dir = folder_of_stand_ins();
  Outcome o = run_menu(GetParam().line + "\n9\n", dir, false, {{"ROOF_MARK", "x"}});
  EXPECT_EQ(roof_test::file_bytes(dir + "/started.log"), GetParam().file + " x\n");
  EXPECT_EQ(o.out, kMenuScreen + "[" + GetParam().file + "]" + session(1));
  expect_clean_end(o);
}

INSTANTIATE_TEST_SUITE_P(TypedForms, RoofMenuChoice,
                         testing::Values(Started{"3abc", "CONEFULL.EXE"},
                                         Started{" +1", "CAPFULL.EXE"},
                                         Started{"\t8 ", "RINGVLT.EXE"},
                                         Started{"65538", "CAPZONE.EXE"},
                                         Started{"-65530", "VLTZONE.EXE"}));

// A script's $0 is the path it was started by; argument 0 itself needs a compiled program.
TEST(RoofMenuStarts, ArgumentZeroIsTheFileNameAndTheOnlyArgument) {
  std::string dir = roof_test::temp_dir();
  for (const char* file : kProgramFiles) {
    std::filesystem::copy_file(ARGV_RECORDER, dir + "/" + file);
  }
  Outcome o = run_menu("1\n2\n3\n4\n5\n6\n7\n8\n9\n", dir);
  std::string log;
  for (const char* file : kProgramFiles) log += std::string("1 ") + file + "\n";
  EXPECT_EQ(roof_test::file_bytes(dir + "/argv.log"), log);
  EXPECT_EQ(o.out, session(9));
  expect_clean_end(o);
}

struct Ending {
  std::string name;
  std::string body;  // how the stand-in ends
};

void PrintTo(const Ending& e, std::ostream* os) {
  *os << e.body;
}

class RoofMenuAfterProgram : public testing::TestWithParam<Ending> {};

// However the program ended, the menu comes back, and a program can be started again.
TEST_P(RoofMenuAfterProgram, ShowsTheMenuAgain) {
  SKIP_FOR_WINDOWS_PROGRAMS("its stand-ins end by shell commands and signals");
  std::string dir = roof_test::temp_dir();
  write_script(dir + "/CONEFULL.EXE", "printf '[ran]'\n" + GetParam().body);
  Outcome o = run_menu("3\n3\n9\n", dir);
  EXPECT_EQ(o.out, kMenuScreen + "[ran]" + kMenuScreen + "[ran]" + session(1));
  expect_clean_end(o);
}

INSTANTIATE_TEST_SUITE_P(
    EveryEnd, RoofMenuAfterProgram,
    testing::Values(Ending{"Status0", "exit 0"}, Ending{"Status1", "exit 1"},
                    Ending{"Status129", "exit 129"}, Ending{"Status132", "exit 132"},
                    Ending{"Status255", "exit 255"}, Ending{"Terminated", "kill -TERM $$"},
                    Ending{"Killed", "kill -KILL $$"},
                    // An interrupt typed during the program ends the program, not the launcher.
                    Ending{"Interrupted", "kill -INT $PPID; kill -INT $$"}),
    [](const testing::TestParamInfo<Ending>& info) { return info.param.name; });

struct Unstartable {
  std::string name;
  std::string file;
  std::string choice;
  void (*make)(const std::string& path);  // puts something at `path` that cannot start, or nothing
};

void PrintTo(const Unstartable& u, std::ostream* os) {
  *os << u.name << ' ' << u.file;
}

class RoofMenuCannotStart : public testing::TestWithParam<Unstartable> {};

// Nothing runs and the menu comes back at once, without a message.
TEST_P(RoofMenuCannotStart, ShowsTheMenuAgain) {
  // A missing program is missing on Windows too, though one of that name is in the menu's folder.
  if (GetParam().name != std::string("Missing"))
    SKIP_FOR_WINDOWS_PROGRAMS("file modes and #! lines");
  std::string dir = roof_test::temp_dir();
  GetParam().make(dir + "/" + GetParam().file);
  Outcome o = run_menu(GetParam().choice + "\n9\n", dir);
  EXPECT_FALSE(std::filesystem::exists(dir + "/ran"));
  EXPECT_EQ(o.out, session(2));
  expect_clean_end(o);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RoofMenuCannotStart,
    testing::Values(
        Unstartable{"Missing", "CAPFULL.EXE", "1", [](const std::string&) {}},
        Unstartable{"NoRunBit", "CONEFULL.EXE", "3",
                    [](const std::string& path) {
                      write_script(
                          path, "touch ran",
                          std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
                    }},
        Unstartable{"Folder", "CONEFULL.EXE", "3",
                    [](const std::string& path) { std::filesystem::create_directory(path); }},
        Unstartable{"NotAProgram", "CONEFULL.EXE", "3",
                    [](const std::string& path) {
                      std::ofstream(path) << "touch ran\n";
                      std::filesystem::permissions(path, std::filesystem::perms::owner_all);
                    }},
        Unstartable{"MissingInterpreter", "CONEFULL.EXE", "3",
                    [](const std::string& path) {
                      std::ofstream(path) << "#!/nonexistent/sh\ntouch ran\n";
                      std::filesystem::permissions(path, std::filesystem::perms::owner_all);
                    }}),
    [](const testing::TestParamInfo<Unstartable>& info) { return info.param.name; });

class RoofMenuTypedAhead : public testing::TestWithParam<Typed> {};

// The program reads the line typed after the choice: the launcher takes in its own line only,
// including the dropped rest of a long line, and nothing beyond it.
TEST_P(RoofMenuTypedAhead, LeavesTheNextLineToTheProgram) {
  SKIP_FOR_WINDOWS_PROGRAMS(
      "its stand-in is a shell script; the Windows tests type ahead into CONEFULL.EXE");
  std::string dir = roof_test::temp_dir();
  write_script(dir + "/CONEFULL.EXE", "read line\nprintf '%s' \"$line\" > got");
  Outcome o = run_menu(GetParam().input, dir, GetParam().stdin_as_file);
  EXPECT_EQ(roof_test::file_bytes(dir + "/got"), "hello");
  EXPECT_EQ(o.out, session(GetParam().rounds));
  expect_clean_end(o);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RoofMenuTypedAhead,
    testing::Values(Typed{"3\nhello\n9\n", false, 2}, Typed{"3\nhello\n9\n", true, 2},
                    Typed{"3" + std::string(40, 'x') + "\nhello\n9\n", false, 2},
                    Typed{"3" + std::string(40, 'x') + "\nhello\n9\n", true, 2},
                    Typed{"3\r\nhello\n9\r\n", false, 2}));

}  // namespace
