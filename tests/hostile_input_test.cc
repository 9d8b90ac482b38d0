// Hostile typed lines at every read of every calculation program: each one typed in place of a
// line of the worked example has a defined outcome, a refusal with its failure report or the run
// going on as if the worked line had been typed, and never a crash, a signal or a hang.
#include <string>

#include "tests/worked_examples.h"

namespace roof_test {
namespace {

// What a hostile line typed at one kind of read leads to.
struct Outcomes {
  const char* value;   // at a positive-value prompt: a failure code, or nullptr: the run goes on
  const char* answer;  // at the print question
  const char* pause;   // at a pause
};

struct HostileLine {
  const char* name;
  std::string (*line)(const TypedLine& worked);  // typed instead of the worked line
  Outcomes outcomes;
};

// The width of the input field that reads the line.
std::size_t field_width(LineKind kind) {
  return kind == LineKind::answer ? 4 : 10;
}

const HostileLine kHostileLines[] = {
    {"NulByte",
     [](const TypedLine& w) {
       return w.kind == LineKind::pause ? std::string(1, '\0') : w.typed + '\0';
     },
     {"F6103", "F6101", nullptr}},
    // The end-of-file mark ends the input when it ends a field's line; at a pause it is a single
    // character, which is no command.
    {"CtrlZ", [](const TypedLine& w) { return w.typed + "\x1a"; }, {"F6501", "F6501", nullptr}},
    {"CarriageReturnAlone",
     [](const TypedLine& w) {
       return w.kind == LineKind::pause ? std::string("\r\r") : w.typed + "\r" + w.typed;
     },
     {"F6103", "F6101", nullptr}},
    // A Shift JIS lead byte without its second byte.
    {"InvalidShiftJis",
     [](const TypedLine& w) { return w.typed + "\x82"; },
     {"F6103", "F6101", nullptr}},
    // Only the field's columns are read, and the rest of the line is dropped, not read as the next
    // line; at a pause the blanks after one character are not part of a command.
    {"TenThousandBytes",
     [](const TypedLine& w) {
       std::string line = w.kind == LineKind::pause ? "x" : w.typed;
       line.resize(field_width(w.kind), ' ');
       const char junk[] = {'\x82', 'x', '\0', '9', '.', 'E'};
       while (line.size() < 10000) {
         line += w.kind == LineKind::pause ? ' ' : junk[line.size() % sizeof junk];
       }
       return line;
     },
     {nullptr, nullptr, nullptr}},
};

const char* outcome_at(const Outcomes& outcomes, LineKind kind) {
  switch (kind) {
    case LineKind::value:
      return outcomes.value;
    case LineKind::answer:
      return outcomes.answer;
    case LineKind::pause:
      return outcomes.pause;
  }
  return nullptr;
}

class HostileInput : public testing::TestWithParam<WorkedExample> {};

TEST_P(HostileInput, EveryHostileLineAtEveryRead) {
  const WorkedExample& example = GetParam();
  const Outcome& worked = baseline(example);
  int cases = 0;
  for (const HostileLine& hostile : kHostileLines) {
    for (std::size_t i = 0; i < example.lines.size(); ++i) {
      for (Stdin kind : {Stdin::pipe, Stdin::file}) {
        const TypedLine& line = example.lines[i];
        SCOPED_TRACE(std::string(hostile.name) + " at line " + std::to_string(i) + " from " +
                     kind_name(kind));
        roof_test::Run setup;
        setup.stdin_kind = kind;
        std::string typed = typed_lines(example, 0, i) + hostile.line(line) + "\n" +
                            typed_lines(example, i + 1, example.lines.size());
        Outcome o = run_example(example, typed, setup);
        ++cases;
        EXPECT_TRUE(ended_promptly(o));
        const char* code = outcome_at(hostile.outcomes, line.kind);
        if (code == nullptr) {
          EXPECT_EQ(o.exit_status, 0);
          EXPECT_EQ(o.err, "");
          EXPECT_EQ(o.out, worked.out);
          EXPECT_EQ(o.printer, worked.printer);
        } else {
          EXPECT_EQ(o.exit_status, 1);
          EXPECT_EQ(o.err, read_failure(example, line.statement, code));
          EXPECT_EQ(o.out, screen_before(example, i) + kCrLf);
          EXPECT_EQ(o.printer, line.statement == 401 ? worked.printer : "");
        }
      }
    }
  }
  RecordProperty("fault_cases", cases);
}

// The last line has no line end: it still counts as typed, and the next read finds the input
// ended. A pause line is typed as "x" here, since an empty last line is no line at all.
TEST_P(HostileInput, LastLineWithoutLineEnd) {
  const WorkedExample& example = GetParam();
  std::size_t last = example.lines.size() - 1;
  int cases = 0;
  for (std::size_t i = 0; i <= last; ++i) {
    for (Stdin kind : {Stdin::pipe, Stdin::file}) {
      SCOPED_TRACE("line " + std::to_string(i) + " without line end" + " from " + kind_name(kind));
      const TypedLine& line = example.lines[i];
      roof_test::Run setup;
      setup.stdin_kind = kind;
      Outcome o = run_example(
          example, typed_lines(example, 0, i) + (line.typed.empty() ? "x" : line.typed), setup);
      ++cases;
      EXPECT_TRUE(ended_promptly(o));
      if (i == last) {
        EXPECT_EQ(o.exit_status, 0);
        EXPECT_EQ(o.out, baseline(example).out);
        EXPECT_EQ(o.printer, baseline(example).printer);
      } else {
        EXPECT_EQ(o.exit_status, 1);
        EXPECT_EQ(o.err, read_failure(example, example.lines[i + 1].statement, "F6501"));
        EXPECT_EQ(o.out, screen_before(example, i + 1) + kCrLf);
      }
    }
  }
  RecordProperty("fault_cases", cases);
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, HostileInput, testing::ValuesIn(worked_examples()),
                         [](const testing::TestParamInfo<WorkedExample>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace roof_test
