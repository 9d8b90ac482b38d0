// Faults under the menu launcher with the real calculation programs: a program whose input ends
// or fails midway, a program killed by a signal, the launcher's own input unreadable, the console
// gone. The menu comes back after each program, and the suite ends when its input does.
#include <string>

#include "tests/worked_examples.h"

namespace roof_test {
namespace {

struct MenuScreens {
  std::string menu, end;
};

// The menu screen up to its prompt and the end screen, as a session typing only 9 shows them.
const MenuScreens& screens() {
  static const MenuScreens s = [] {
    roof_test::Run r;
    r.program = "ROOFMENU";
    r.input = "9\n";
    std::string out = run(r).out;
    const std::string prompt = "を選択して下さい:";
    std::size_t end = out.find(prompt) + prompt.size();
    return MenuScreens{out.substr(0, end), out.substr(end)};
  }();
  return s;
}

Outcome run_menu(const std::string& input, Stdin in = Stdin::pipe, Stdout out = Stdout::pipe) {
  roof_test::Run r;
  r.program = "ROOFMENU";
  r.input = input;
  r.stdin_kind = in;
  r.stdout_kind = out;
  return run(r);
}

// Every session here ends by itself with status 0.
void expect_suite_end(const Outcome& o) {
  EXPECT_TRUE(ended_promptly(o));
  EXPECT_EQ(o.exit_status, 0);
}

class MenuFaults : public testing::TestWithParam<WorkedExample> {};

// The program's input ends, or fails, before line i; the menu comes back, finds its own input
// gone too and ends the suite.
TEST_P(MenuFaults, ProgramInputEndsOrFailsAtEveryLine) {
  const WorkedExample& example = GetParam();
  const MenuScreens& s = screens();
  int cases = 0;
  for (Stdin kind : {Stdin::pipe, Stdin::reset}) {
    for (std::size_t i = 0; i < example.lines.size(); ++i, ++cases) {
      SCOPED_TRACE("input " + std::string(kind == Stdin::reset ? "fails" : "ends") +
                   " before line " + std::to_string(i));
      int statement = example.lines[i].statement;
      Outcome o =
          run_menu(std::to_string(example.menu_choice) + "\n" + typed_lines(example, 0, i), kind);
      expect_suite_end(o);
      EXPECT_EQ(o.err, read_failure(example, statement, kind == Stdin::reset ? "F6500" : "F6501"));
      EXPECT_EQ(o.out, s.menu + screen_before(example, i) + kCrLf + s.menu + s.end);
      EXPECT_EQ(o.printer, statement == 401 ? baseline(example).printer : "");
    }
  }
  RecordProperty("fault_cases", cases);
}

// The command typed at the end pause kills the program that runs it: the report stays printed
// without the line end of a normal end, and the menu comes back.
TEST_P(MenuFaults, ProgramKilledAtTheEndPause) {
  SKIP_FOR_WINDOWS_PROGRAMS("a pause command that kills its program by a signal");
  const WorkedExample& example = GetParam();
  const MenuScreens& s = screens();
  std::size_t last = example.lines.size() - 1;
  Outcome o = run_menu(std::to_string(example.menu_choice) + "\n" + typed_lines(example, 0, last) +
                       "kill -KILL $PPID\n9\n");
  expect_suite_end(o);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out, s.menu + screen_before(example, last) + s.menu + s.end);
  const std::string& printed = baseline(example).printer;
  EXPECT_EQ(o.printer, printed.substr(0, printed.size() - 2));
  RecordProperty("fault_cases", 1);
}

// With the console gone each program started reports its failing write, and the menu goes on
// reading its lines until 9.
TEST_P(MenuFaults, ConsoleGone) {
  const WorkedExample& example = GetParam();
  int cases = 0;
  for (Stdout kind : {Stdout::closed, Stdout::no_reader, Stdout::full}) {
    SCOPED_TRACE(std::string("standard output ") + kind_name(kind));
    Outcome o = run_menu(std::to_string(example.menu_choice) + "\n9\n", Stdin::pipe, kind);
    expect_suite_end(o);
    EXPECT_EQ(o.err, write_failure(example, 102, "F6422", "CON"));
    ++cases;
  }
  RecordProperty("fault_cases", cases);
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, MenuFaults, testing::ValuesIn(worked_examples()),
                         [](const testing::TestParamInfo<WorkedExample>& info) {
                           return info.param.name;
                         });

// An input that cannot be read at all ends the suite as an ended one does.
TEST(MenuInputFaults, UnreadableInputEndsTheSuite) {
  const MenuScreens& s = screens();
  const Stdin kinds[] = {Stdin::closed, Stdin::directory, Stdin::write_only, Stdin::reset};
  for (Stdin kind : kinds) {
    SCOPED_TRACE(std::string("standard input ") + kind_name(kind));
    Outcome o = run_menu("", kind);
    expect_suite_end(o);
    EXPECT_EQ(o.out, s.menu + s.end);
    EXPECT_EQ(o.err, "");
  }
  RecordProperty("fault_cases", static_cast<int>(std::size(kinds)));
}

// An input descriptor left not blocking: the launcher waits for the choice typed after the menu
// is shown, instead of taking the input as ended.
TEST(MenuInputFaults, InputNotReadyYetIsWaitedFor) {
  const MenuScreens& s = screens();
  roof_test::Run r;
  r.program = "ROOFMENU";
  r.stdin_kind = Stdin::pipe_not_blocking;
  r.later = {{s.menu, "0\n"}, {s.menu + s.menu, "9\n"}};
  Outcome o = run(r);
  expect_suite_end(o);
  EXPECT_EQ(o.out, s.menu + s.menu + s.end);
  RecordProperty("fault_cases", 2);
}

// Hostile lines at the menu prompt are no choice from 1 to 9: the menu comes back, and the next
// line is read as the next choice.
TEST(MenuInputFaults, HostileLinesShowTheMenuAgain) {
  const MenuScreens& s = screens();
  const std::string lines[] = {
      std::string("\0\0", 2),
      "\x1a",
      "\r\r",
      "\x82\xff",
      std::string(10000, '\x82'),
      // A 9 after a hostile byte is no 9: only blanks and tabs may stand before the digits.
      std::string("\0"
                  "9",
                  2),
      "\x1a"
      "9",
      "\r9",
      "\x82"
      "9",
  };
  int cases = 0;
  for (const std::string& line : lines) {
    for (Stdin kind : {Stdin::pipe, Stdin::file}) {
      SCOPED_TRACE(testing::PrintToString(line.substr(0, 8)) + " from " + kind_name(kind));
      Outcome o = run_menu(line + "\n9\n", kind);
      expect_suite_end(o);
      EXPECT_EQ(o.out, s.menu + s.menu + s.end);
      EXPECT_EQ(o.err, "");
      ++cases;
    }
  }
  RecordProperty("fault_cases", cases);
}

}  // namespace
}  // namespace roof_test
