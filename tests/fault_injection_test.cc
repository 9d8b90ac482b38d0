// Faults injected into whole runs of the eight calculation programs: standard input that ends or
// fails at every line, standard output that goes away, a printer that refuses the report. Each
// case checks what the user sees (console and standard error), what is kept (the printer's bytes)
// and how the program ended.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/file_bytes.h"
#include "tests/worked_examples.h"

namespace roof_test {
namespace {

std::string example_name(const testing::TestParamInfo<WorkedExample>& info) {
  return info.param.name;
}

// The run ended at line i with the read failure `code`: the screen up to that line, with the line
// end of the program's end, and the report printed only if it was complete.
void expect_read_failure(const WorkedExample& example, std::size_t i, const std::string& code,
                         const Outcome& o) {
  int statement = example.lines[i].statement;
  EXPECT_TRUE(ended_promptly(o));
  EXPECT_EQ(o.err, read_failure(example, statement, code));
  EXPECT_EQ(o.exit_status, 1);
  EXPECT_EQ(o.out, screen_before(example, i) + kCrLf);
  EXPECT_EQ(o.printer, statement == 401 ? baseline(example).printer : "");
}

class InputFaults : public testing::TestWithParam<WorkedExample> {};

TEST_P(InputFaults, EndOfInputAtEveryLineIsF6501) {
  const WorkedExample& example = GetParam();
  int cases = 0;
  for (Stdin kind : {Stdin::pipe, Stdin::file}) {
    for (std::size_t i = 0; i < example.lines.size(); ++i, ++cases) {
      SCOPED_TRACE("input ends before line " + std::to_string(i) + " from " + kind_name(kind));
      roof_test::Run setup;
      setup.stdin_kind = kind;
      expect_read_failure(example, i, "F6501",
                          run_example(example, typed_lines(example, 0, i), setup));
    }
  }
  RecordProperty("fault_cases", cases);
}

// The connection is reset once the lines before line i have been read.
TEST_P(InputFaults, InputThatFailsAtEveryLineIsF6500) {
  const WorkedExample& example = GetParam();
  int cases = 0;
  for (std::size_t i = 0; i < example.lines.size(); ++i, ++cases) {
    SCOPED_TRACE("input fails at line " + std::to_string(i));
    roof_test::Run setup;
    setup.stdin_kind = Stdin::reset;
    expect_read_failure(example, i, "F6500",
                        run_example(example, typed_lines(example, 0, i), setup));
  }
  RecordProperty("fault_cases", cases);
}

TEST_P(InputFaults, UnreadableFromTheStartIsF6500) {
  const WorkedExample& example = GetParam();
  int cases = 0;
  for (Stdin kind : {Stdin::closed, Stdin::directory, Stdin::write_only}) {
    SCOPED_TRACE(std::string("standard input ") + kind_name(kind));
    roof_test::Run setup;
    setup.stdin_kind = kind;
    expect_read_failure(example, 0, "F6500", run_example(example, typed_lines(example), setup));
    ++cases;
  }
  RecordProperty("fault_cases", cases);
}

// An input descriptor left not blocking by another program: a read that finds no byte yet waits
// for the line, which is typed only once its prompt is on the screen.
TEST_P(InputFaults, InputNotReadyYetIsWaitedFor) {
  const WorkedExample& example = GetParam();
  roof_test::Run setup;
  setup.stdin_kind = Stdin::pipe_not_blocking;
  for (std::size_t i = 0; i < example.lines.size(); ++i) {
    setup.later.push_back({screen_before(example, i), example.lines[i].typed + "\n"});
  }
  Outcome o = run_example(example, "", setup);
  EXPECT_TRUE(ended_promptly(o));
  EXPECT_EQ(o.exit_status, 0) << o.err;
  EXPECT_EQ(o.out, baseline(example).out);
  EXPECT_EQ(o.printer, baseline(example).printer);
  RecordProperty("fault_cases", static_cast<int>(example.lines.size()));
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, InputFaults, testing::ValuesIn(worked_examples()),
                         example_name);

class OutputFaults : public testing::TestWithParam<WorkedExample> {};

// The first write to the console is the flush before the first prompt's read.
TEST_P(OutputFaults, ConsoleGoneFromTheStartIsF6422) {
  const WorkedExample& example = GetParam();
  int cases = 0;
  for (Stdout kind : {Stdout::closed, Stdout::no_reader, Stdout::full}) {
    SCOPED_TRACE(std::string("standard output ") + kind_name(kind));
    roof_test::Run setup;
    setup.stdout_kind = kind;
    Outcome o = run_example(example, typed_lines(example), setup);
    EXPECT_TRUE(ended_promptly(o));
    EXPECT_EQ(o.err, write_failure(example, 102, "F6422", "CON"));
    EXPECT_EQ(o.exit_status, 1);
    EXPECT_EQ(o.printer, "");
    ++cases;
  }
  RecordProperty("fault_cases", cases);
}

// The reader leaves while the program waits for line i; the line is typed afterwards, and the
// next console write fails: at the next read, or at the program's end after the end pause.
TEST_P(OutputFaults, ReaderLeavesAtEveryLine) {
  const WorkedExample& example = GetParam();
  std::size_t last = example.lines.size() - 1;
  int cases = 0;
  for (std::size_t i = 0; i <= last; ++i, ++cases) {
    SCOPED_TRACE("reader leaves at line " + std::to_string(i));
    roof_test::Run setup;
    std::string shown = screen_before(example, i);
    setup.later = {{shown, typed_lines(example, i, example.lines.size()), true}};
    Outcome o = run_example(example, typed_lines(example, 0, i), setup);
    int statement = i < last ? example.lines[i + 1].statement : 402;
    EXPECT_TRUE(ended_promptly(o));
    EXPECT_EQ(o.out, shown);
    EXPECT_EQ(o.err, write_failure(example, statement, "F6422", "CON"));
    EXPECT_EQ(o.exit_status, 1);
    // The report went out before the console failed at the end pause or at the end.
    EXPECT_EQ(o.printer, statement >= 401 ? baseline(example).printer : "");
  }
  RecordProperty("fault_cases", cases);
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, OutputFaults, testing::ValuesIn(worked_examples()),
                         example_name);

// A regular file that may not be written, whoever runs the test: read-only by its mode, and marked
// immutable as well when running as root, whom the mode does not stop.
class UnwritableFile {
 public:
  explicit UnwritableFile(const std::string& path) : path_(path) {
    std::ofstream(path, std::ios::binary) << "kept\r\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    denied_ = geteuid() != 0 || set_immutable(true);
  }
  ~UnwritableFile() {
    if (geteuid() == 0) set_immutable(false);  // else the temporary folder cannot be removed
  }
  bool denied() const { return denied_; }

 private:
  bool set_immutable(bool on) {
    int fd = open(path_.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return done;
  }
  std::string path_;
  bool denied_ = false;
};

class PrinterFaults : public testing::TestWithParam<WorkedExample> {};

// A printer that cannot be opened: nothing is printed and the paper prompt never appears.
TEST_P(PrinterFaults, PrinterThatCannotBeOpened) {
  const WorkedExample& example = GetParam();
  std::string dir = temp_dir();
  UnwritableFile unwritable(dir + "/read-only");
  struct Case {
    std::string binding;
    const char* code;
  };
  std::vector<Case> cases = {
      // The kernel refuses to open a read-only attribute for writing, even to root.
      {"/sys/devices/system/cpu/possible", "F6421"},
      {dir + "/missing/printer", "F6422"},
  };
  if (unwritable.denied()) cases.push_back({dir + "/read-only", "F6421"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.binding);
    roof_test::Run setup;
    setup.env = {{"ROOF_PRINTER", c.binding}};
    Outcome o = run_example(example, typed_lines(example), setup);
    EXPECT_TRUE(ended_promptly(o));
    EXPECT_EQ(o.err, write_failure(example, 302, c.code, "PRN"));
    EXPECT_EQ(o.exit_status, 1);
    EXPECT_EQ(o.out, screen_before(example, example.line_of(301)));
  }
  EXPECT_EQ(file_bytes(dir + "/read-only"), "kept\r\n");
  RecordProperty("fault_cases", static_cast<int>(cases.size()));
  if (!unwritable.denied()) GTEST_SKIP() << "no file can be made unwritable to root here";
}

// A memory file sealed against writing, open in this process and inherited by the program, which
// can open it again by its descriptor's path: the open succeeds, every write is refused with EPERM.
class SealedFile {
 public:
  SealedFile() : fd_(memfd_create("printer", MFD_ALLOW_SEALING)) {
    EXPECT_EQ(write(fd_, "kept", 4), 4);
    EXPECT_EQ(fcntl(fd_, F_ADD_SEALS, F_SEAL_WRITE), 0);
  }
  ~SealedFile() { close(fd_); }
  std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }
  std::string bytes() const {
    char buf[64];
    ssize_t n = pread(fd_, buf, sizeof buf, 0);
    return std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
  }

 private:
  int fd_;
};

// Opened, but every write fails: the report's first record is refused twice.
TEST_P(PrinterFaults, PrinterThatTakesNothing) {
  const WorkedExample& example = GetParam();
  SealedFile sealed;
  struct Case {
    std::string binding;
    const char* code;
  };
  std::vector<Case> cases = {
      {"/dev/full", "F6422"},      // no room
      {"/proc/version", "F6422"},  // an input/output error
  };
  // Not permitted: a descriptor of this process, which a Windows program cannot name.
  if (!roof_test::windows_programs()) cases.push_back({sealed.path(), "F6421"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.binding);
    roof_test::Run setup;
    setup.env = {{"ROOF_PRINTER", c.binding}};
    Outcome o = run_example(example, typed_lines(example), setup);
    EXPECT_TRUE(ended_promptly(o));
    EXPECT_EQ(o.err, write_failure(example, 311, c.code, "PRN"));
    EXPECT_EQ(o.exit_status, 1);
    EXPECT_EQ(o.out, screen_before(example, example.line_of(302)) + "\r\n\x1b[2J" + kCrLf);
  }
  EXPECT_EQ(sealed.bytes(), "kept");
  RecordProperty("fault_cases", static_cast<int>(cases.size()));
}

// A printer command that does not take the whole report, or fails after taking it. When the loss
// shows depends on how fast the command goes: at a write of the report (31n), or at the end (402),
// when the command has ended and what it left unread or its status is known. Either way the report
// is the one for a failing write, and the console shows the run up to that point.
TEST_P(PrinterFaults, CommandThatLosesTheReport) {
  SKIP_FOR_WINDOWS_PROGRAMS("POSIX shell printer commands");
  const WorkedExample& example = GetParam();
  std::string dir = temp_dir();
  std::string report = baseline(example).printer;
  struct Case {
    std::string command;
    std::string kept;  // what reached dir/kept, if the command writes it
  };
  const Case cases[] = {
      {"exit 3", ""},                                           // ends at once with a failure
      {"true", ""},                                             // ends at once, reading nothing
      {"sleep 0.3", ""},                                        // never reads, then ends well
      {"head -c 40 > " + dir + "/kept", report.substr(0, 40)},  // reads a little, ends well
      {"cat > " + dir + "/kept; exit 2", report},               // reads everything, then fails
      {"cat > " + dir + "/kept; kill -KILL $$", report},        // reads everything, then is killed
      {"kill -KILL $$", ""},                                    // killed at once
  };
  // The failing write is found while the report is written (311-319) or when the program ends
  // and waits for the command (402), whichever the command's timing gives.
  const std::string head = "\r\n" + example.name + "(";
  const std::string tail = ") : run-time error F6422: WRITE(PRN)\r\n\r\n";
  auto statement_of = [&](const std::string& err) -> std::string {
    if (err.size() != head.size() + 3 + tail.size() || err.compare(0, head.size(), head) != 0 ||
        err.compare(head.size() + 3, tail.size(), tail) != 0)
      return "";
    std::string number = err.substr(head.size(), 3);
    bool in_report = number >= "311" && number <= "319";
    return in_report || number == "402" ? number : "";
  };
  std::string up_to_report = screen_before(example, example.line_of(302)) + "\r\n\x1b[2J" + kCrLf;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    std::filesystem::remove(dir + "/kept");
    roof_test::Run setup;
    setup.env = {{"ROOF_PRINTER", "|" + c.command}};
    Outcome o = run_example(example, typed_lines(example), setup);
    EXPECT_TRUE(ended_promptly(o));
    std::string statement = statement_of(o.err);
    EXPECT_FALSE(statement.empty()) << testing::PrintToString(o.err);
    EXPECT_EQ(o.exit_status, 1);
    if (statement.empty()) continue;
    EXPECT_EQ(o.out, statement == "402" ? baseline(example).out : up_to_report);
    if (!c.kept.empty()) {
      EXPECT_EQ(file_bytes(dir + "/kept"), c.kept);
    }
  }
  RecordProperty("fault_cases", static_cast<int>(std::size(cases)));
}

// The control for the cases above: a command that takes everything and ends well is a printer.
TEST_P(PrinterFaults, CommandThatTakesTheWholeReport) {
  SKIP_FOR_WINDOWS_PROGRAMS("POSIX shell printer commands");
  const WorkedExample& example = GetParam();
  std::string kept = temp_dir() + "/kept";
  roof_test::Run setup;
  setup.env = {{"ROOF_PRINTER", "|sleep 0.1; cat > " + kept}};
  Outcome o = run_example(example, typed_lines(example), setup);
  EXPECT_TRUE(ended_promptly(o));
  EXPECT_EQ(o.exit_status, 0) << o.err;
  EXPECT_EQ(o.out, baseline(example).out);
  EXPECT_EQ(file_bytes(kept), baseline(example).printer);
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, PrinterFaults, testing::ValuesIn(worked_examples()),
                         example_name);

}  // namespace
}  // namespace roof_test
