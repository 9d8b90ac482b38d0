/*
 * Runs the record writer and the field readers over the process's real descriptors 0 and 1 and
 * compares the exact bytes. The fixture points both descriptors at files in a temporary directory
 * and resets the shared console channel, so a test starts with no open line and no pending flag.
 * Death tests run the failing statement in a child process and match its exit status and standard
 * error. The hook tests turn a failure report into a C++ exception instead, so the test process
 * itself survives it.
 */
#include "frame/record_format.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "frame/console_dialog.h"
#include "platform/console.h"
#include "tests/file_bytes.h"

namespace roof {
namespace {

// Sends the console's output to a file and feeds its input from `typed`, with fresh line state.
class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so the template must be a writable array.
    char dir[] = "/tmp/roof-format-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    // Duplicated before the redirection below replaces them: these copies are the only way back
    // for TearDown.
    saved_out_ = dup(1);
    saved_in_ = dup(0);
    int out = open((dir_ + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, 1);
    close(out);
    platform::init_process();
    // The console channel outlives a test. A line left open by the previous one would put an extra
    // "\r\n" before the first record here.
    console_channel() = Channel{};
    set_program_name("TESTPROG");
  }
  void TearDown() override {
    // Flushed while descriptor 1 still names the test's file; later, buffered bytes would land in
    // the test runner's own output.
    platform::console_flush();
    dup2(saved_out_, 1);
    dup2(saved_in_, 0);
    close(saved_out_);
    close(saved_in_);
    std::string cmd = "rm -rf " + dir_;
    EXPECT_EQ(system(cmd.c_str()), 0);
  }
  // Makes `typed` the whole of standard input: a read beyond its last byte meets end of file
  // instead of waiting for a terminal.
  void type(const std::string& typed) {
    std::ofstream(dir_ + "/in", std::ios::binary) << typed;
    int in = open((dir_ + "/in").c_str(), O_RDONLY);
    dup2(in, 0);
    close(in);
  }
  // Returns what was written since SetUp, not since the last call, because only SetUp truncates
  // the file.
  std::string output() {
    platform::console_flush();
    return roof_test::file_bytes(dir_ + "/out");
  }
  std::string dir_;
  int saved_out_ = -1, saved_in_ = -1;
};

// With a line open, "0" gives two line ends, one to finish that line and one for the blank line;
// with none open it gives one. "1" writes the same bytes in both states.
TEST_F(ConsoleTest, CarriageControlDecidesTheLineAdvance) {
  struct Case {
    bool line_open, no_advance;
    const char* record;
    const char* written;
  };
  const Case cases[] = {
      {false, false, " a", "a"},
      {true, false, " a", "\r\na"},
      {false, false, "0a", "\r\na"},
      {true, false, "0a", "\r\n\r\na"},
      {false, false, "1", "\r\n\f\b \r"},
      {true, false, "1", "\r\n\f\b \r"},
      {true, false, "+a", "\ra"},
      {true, false, "xa", "\r\na"},  // any other character advances like a blank
      {true, true, "0a", "0a"},      // after '\' the carriage control is text
      {true, true, "1", "1"},
  };
  for (const Case& c : cases) {
    // Gives each case an empty output file. The pairs stay balanced: this TearDown undoes the
    // framework's SetUp, and the framework's TearDown undoes the last SetUp here.
    TearDown();
    SetUp();
    console_channel().line_open = c.line_open;
    console_channel().no_advance = c.no_advance;
    write_records(console_channel(), 1, {c.record});
    EXPECT_EQ(output(), c.written) << '"' << c.record << '"';
    // Whatever the carriage control, a written record leaves its line open and uses up no_advance.
    EXPECT_TRUE(console_channel().line_open);
    EXPECT_FALSE(console_channel().no_advance);
  }
}

// The first " " is carriage control and prints nothing. X(3) and the two blanks that pad 1.50 to
// width 6 make the five blanks after "a".
TEST_F(ConsoleTest, PendingBlanksAndRecordBreaks) {
  write_records(console_channel(), 1,
                {" ", X(2), "a", X(3), F(6, 2, Real{1.5f}), X(4), kRecordBreak, "0", X(1), "b",
                 kRecordBreak});
  // The blanks before the record break are dropped; the break at the end leaves an empty record.
  EXPECT_EQ(output(), "  a     1.50\r\n\r\n b\r\n");
}

// The first record finds no open line, so it writes nothing but opens one; the second shows this
// by ending that line first.
TEST_F(ConsoleTest, EmptyRecordIsOneBlank) {
  write_records(console_channel(), 1, {X(5)});
  EXPECT_EQ(output(), "");
  EXPECT_TRUE(console_channel().line_open);
  write_records(console_channel(), 1, {X(5)});
  EXPECT_EQ(output(), "\r\n");
}

// The blank in " x" would normally be carriage control; after the backslash it is printed as text.
TEST_F(ConsoleTest, TrailingBackslashKeepsTheCursorOnTheLine) {
  write_records(console_channel(), 1, {" Prompt:", kStayOnLine});
  EXPECT_TRUE(console_channel().no_advance);
  write_records(console_channel(), 1, {" x"});
  EXPECT_EQ(output(), "Prompt: x");
}

// The line advance for "0" comes once, before the first piece; later pieces add no bytes of their
// own.
TEST_F(ConsoleTest, LongRecordIsWrittenInPiecesOnOneLine) {
  std::string long_text(300, 'z');
  console_channel().line_open = true;
  write_records(console_channel(), 1, {"0", long_text.c_str(), "y"});
  EXPECT_EQ(output(), "\r\n\r\n" + long_text + "y");
}

// 70 a's leave room for 9 of the 20 b's; the other 11 go to the next line.
TEST_F(ConsoleTest, TextRecordSplitsAtSeventyNineBytes) {
  std::string a(70, 'a'), b(20, 'b');
  write_text_record({a, b});
  EXPECT_EQ(output(), a + std::string(9, 'b') + "\r\n" + std::string(11, 'b'));
}

// The line end follows the 79th byte at once, without waiting for an 80th.
TEST_F(ConsoleTest, TextRecordFilledExactlyStartsAnEmptyOne) {
  std::string a(79, 'a');
  write_text_record({a});
  EXPECT_EQ(output(), a + "\r\n");
}

// Clearing leaves the line open, so " x" starts with "\r\n". The second clear ends the line of "x"
// before it erases.
TEST_F(ConsoleTest, ScreenClearAfterAnOpenLine) {
  clear_screen();
  write_records(console_channel(), 1, {" x"});
  clear_screen();
  EXPECT_EQ(output(), "\x1b[2J\r\nx\r\n\x1b[2J");
}

// Only the first prompt stays on its line through kStayOnLine. The second has no such flag, so the
// read itself writes the "\r\n" after "B:".
TEST_F(ConsoleTest, ReadConsumesTheNoAdvanceFlagOrEndsTheOpenLine) {
  type("12\n3\n");
  write_records(console_channel(), 1, {" A:", kStayOnLine});
  EXPECT_EQ(read_real_field(1).value, 12.0f);
  EXPECT_FALSE(console_channel().line_open);
  write_text_record({});  // right after a read: nothing visible
  write_records(console_channel(), 1, {" B:"});
  EXPECT_EQ(read_real_field(1).value, 3.0f);
  EXPECT_EQ(output(), "A:\r\nB:\r\n");
}

// Ten of the 500 digits make the value; the other 490 must not turn up in the next read, which
// gets 2.
TEST_F(ConsoleTest, LongTypedLineIsDiscardedWhole) {
  type(std::string(500, '7') + "\n2\n");
  EXPECT_EQ(read_real_field(1).value, 7777777777.0f);
  EXPECT_EQ(read_integer_field(1), 2);
}

TEST_F(ConsoleTest, CrLfAndAMissingLastLineEnd) {
  type("5\r\n6");
  EXPECT_EQ(read_real_field(1).value, 5.0f);
  EXPECT_EQ(read_real_field(1).value, 6.0f);
}

using ConsoleDeathTest = ConsoleTest;

// The reports are regular expressions, hence the escaped parentheses. 1E39 is above the float
// maximum of about 3.4E38. A 0x1A byte counts as end of input even after digits, and an integer
// field rejects the decimal point of "1.0".
TEST_F(ConsoleDeathTest, ReadFailuresEndTheProgram) {
  struct Case {
    const char* typed;
    const char* report;
  };
  const Case cases[] = {
      {"abc\n", "\r\nTESTPROG\\(7\\) : run-time error F6103: READ\\(CON\\)\r\n\r\n"},
      {"..5\n", "F6102: READ"},
      {"1E39\n", "F6104: READ"},
      {"", "F6501: READ"},
      {"12\x1a\n", "F6501: READ"},
  };
  for (const Case& c : cases) {
    type(c.typed);
    EXPECT_EXIT(read_real_field(7), ::testing::ExitedWithCode(1), c.report) << c.typed;
  }
  type("1.0\n");
  EXPECT_EXIT(read_integer_field(7), ::testing::ExitedWithCode(1), "F6101: READ\\(CON\\)");
}

TEST_F(ConsoleDeathTest, UnreadableInputIsF6500) {
  // Reading a closed descriptor is an error rather than an end of input, so the code differs from
  // F6501. TearDown puts descriptor 0 back.
  close(0);
  EXPECT_EXIT(read_real_field(7), ::testing::ExitedWithCode(1), "F6500: READ\\(CON\\)");
}

// A printer that takes nothing: the report for a failing write, never a signal or silence.
TEST_F(ConsoleDeathTest, PrinterWriteFailureIsReported) {
  // /dev/full opens normally and fails on writing, so the report names statement 312, not the
  // opening statement 302.
  setenv("ROOF_PRINTER", "/dev/full", 1);
  EXPECT_EXIT(
      {
        Channel& printer = open_printer_channel(302);
        write_records(printer, 312, {"0", "x"});
      },
      ::testing::ExitedWithCode(1), "\r\nTESTPROG\\(312\\) : run-time error F6422: WRITE\\(PRN\\)");
  // The command exits without reading. The sleep lets it end first, so the write meets a pipe with
  // no reader.
  setenv("ROOF_PRINTER", "|exit 0", 1);
  EXPECT_EXIT(
      {
        Channel& printer = open_printer_channel(302);
        sleep(1);
        write_records(printer, 313, {"0", "x"});
      },
      ::testing::ExitedWithCode(1), "TESTPROG\\(313\\) : run-time error F6422: WRITE\\(PRN\\)");
  // The directory does not exist, so opening already fails and no record is needed.
  setenv("ROOF_PRINTER", (dir_ + "/missing/printer").c_str(), 1);
  EXPECT_EXIT(open_printer_channel(302), ::testing::ExitedWithCode(1), "F6422: WRITE\\(PRN\\)");
  unsetenv("ROOF_PRINTER");
}

// The "1" record ends in "\r"; the final "\r\n" appears only through close_channels(), so the file
// is compared after it.
TEST_F(ConsoleTest, PrinterGetsTheLastLineEndAtClose) {
  std::string path = dir_ + "/printer";
  setenv("ROOF_PRINTER", path.c_str(), 1);
  Channel& printer = open_printer_channel(302);
  write_records(printer, 312, {"0", " title"});
  write_records(printer, 319, {"1"});
  EXPECT_EQ(close_channels(), 0);
  unsetenv("ROOF_PRINTER");
  EXPECT_EQ(roof_test::file_bytes(path), "\r\n title\r\n\f\b \r\r\n");
}

TEST_F(ConsoleTest, CollectingChannelKeepsThePrinterBytes) {
  std::string bytes;
  Channel report;
  // The channel writes through this pointer, so the string must outlive the channel's use.
  report.collected = &bytes;
  std::string long_text(200, 'z');
  write_records(report, 312, {"0", " title", kRecordBreak, " ", long_text.c_str()});
  write_records(report, 319, {"1"});
  EXPECT_EQ(bytes, "\r\n title\r\n" + long_text + "\r\n\f\b \r");
  EXPECT_TRUE(report.line_open);
  // Nothing reaches the console, and the console's line state is its own.
  EXPECT_EQ(output(), "");
  EXPECT_FALSE(console_channel().line_open);
  EXPECT_EQ(close_channels(), 0);
  EXPECT_EQ(output(), "");
}

// What a failure hook received, thrown back to the test.
struct Caught {
  int statement, exit_status;
  // An owned copy, so the text outlives the report while the exception unwinds.
  std::string text;
};

// Throwing means the hook does not return to the failing call, which would end the program.
void throw_caught(const FailureReport& r) {
  throw Caught{r.statement, r.exit_status, std::string(r.text)};
}

// Runs `work` with the throwing hook installed and returns what it caught.
template <typename Work>
Caught catch_failure(Work work) {
  FailureHook previous = set_failure_hook(throw_caught);
  // Statement 0 matches no expected case, so work that does not fail shows up as a mismatch.
  Caught caught{0, 0, "(no failure)"};
  try {
    work();
  } catch (const Caught& c) {
    caught = c;
  }
  set_failure_hook(previous);
  return caught;
}

// The failures happen while the array is being initialized, in order, so the input must be typed
// before it. 1e30 squared is 1e60, beyond a float. Exit statuses differ by kind: 132 for overflow,
// 131 for division by zero, 1 for the other two.
TEST_F(ConsoleTest, FailureHookReceivesTheReportAndTheProgramGoesOn) {
  Real big{1e30f}, zero{0.0f}, minus{-1.0f}, two{2.0f};
  struct Case {
    Caught got;
    int statement, exit_status;
    const char* text;
  };
  type("abc\n");
  const Case cases[] = {
      {catch_failure([&] { store(203, big * big); }), 203, 132,
       "\r\nTESTPROG(203) : run-time error M6104: MATH\r\n- floating-point error: overflow\r\n"},
      {catch_failure([&] { store(204, two / zero); }), 204, 131,
       "\r\nTESTPROG(204) : run-time error M6103: MATH\r\n- floating-point error: divide by 0\r\n"},
      {catch_failure([&] { store(205, sqrt(minus)); }), 205, 1,
       "\r\nTESTPROG(205) : run-time error M6201: MATH\r\n- sqrt: DOMAIN error\r\n"},
      {catch_failure([&] { read_real_field(102); }), 102, 1,
       "\r\nTESTPROG(102) : run-time error F6103: READ(CON)\r\n\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got.statement, c.statement);
    EXPECT_EQ(c.got.exit_status, c.exit_status);
    EXPECT_EQ(c.got.text, c.text);
  }
  // Neither a raised flag nor a function error is left over for the next step.
  EXPECT_EQ(store(206, two * two).value, 4.0f);
  // The reports went to the hook alone; none of their text reached standard output.
  EXPECT_EQ(output(), "");
}

using FailureHookDeathTest = ConsoleTest;

void return_quietly(const FailureReport&) {}

// Returning from a hook does not cancel the failure: the report still appears and the status is
// still 132. The hook is installed inside the child, so the parent keeps its own.
TEST_F(FailureHookDeathTest, HookThatReturnsStillEndsTheProgram) {
  EXPECT_EXIT(
      {
        set_failure_hook(return_quietly);
        Real big{1e30f};
        store(203, big * big);
      },
      ::testing::ExitedWithCode(132), "TESTPROG\\(203\\) : run-time error M6104");
}

}  // namespace
}  // namespace roof
