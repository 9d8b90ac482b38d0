/*
 * Holds one worked session for each of eight programs and derives from it what the tests type and
 * compare. A session pairs every typed line with the statement that reads it and the screen text
 * that comes just before the read. The first request for a session's baseline runs the program and
 * keeps the outcome; later requests, and the screen prefixes cut from its console output, reuse
 * that run. Other helpers spell the expected run-time error reports and judge whether a run ended
 * by itself in reasonable time.
 */
#include "tests/worked_examples.h"

#include <map>

namespace roof_test {
namespace {

// Only the tail of the print question is needed: screen_before cuts right after the match, so the
// text must end where the program stops to read.
constexpr const char* kAnswerLineEnd = "印字しない): ";
constexpr const char* kReadyPause = " 準備が出来たらキーをどれか押して下さい\r\n";
constexpr const char* kEndPauseEnd = "メニューに戻ります。\r\n";

TypedLine value(const char* typed, int statement, const char* prompt) {
  return {typed, statement, prompt, LineKind::value};
}

// The print question answered 1, the pause before the report and the end pause.
std::vector<TypedLine> printed_and_ended(std::vector<TypedLine> values) {
  // Answering 1 sends the report to the printer, which baseline relies on when it expects printer
  // bytes. The statement numbers 301, 302 and 401 are the same for every program in the table.
  values.push_back({"1", 301, kAnswerLineEnd, LineKind::answer});
  values.push_back({"", 302, kReadyPause, LineKind::pause});
  values.push_back({"", 401, kEndPauseEnd, LineKind::pause});
  return values;
}

}  // namespace

std::size_t WorkedExample::line_of(int statement) const {
  // The first match wins: for CONEFULL, 301 gives index 3, after its three values. An unknown
  // statement fails the test but does not stop it, so the caller goes on with index 0.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].statement == statement) return i;
  }
  ADD_FAILURE() << name << " reads no line at " << statement;
  return 0;
}

// GoogleTest finds this overload by argument-dependent lookup and shows the name instead of
// dumping the object's bytes.
void PrintTo(const WorkedExample& example, std::ostream* os) {
  *os << example.name;
}

const std::vector<WorkedExample>& worked_examples() {
  // Built on the first call and kept until the program ends, so references into it stay valid.
  // Order matters: tests take CONEFULL as element 2.
  static const std::vector<WorkedExample> examples = {
      {"CAPFULL", 1,
       printed_and_ended({value("3000", 102, " 下側・半弦長 R1(mm)を入力:"),
                          value("800", 103, " 高さ H(mm)を入力："),
                          value("0.1", 105, " 最小勾配を入力："),
                          value("180", 106, " 円周方向角度(度)を入力：")})},
      {"CAPZONE", 2,
       printed_and_ended({value("2000", 102, " 下側・半弦長 R1(mm)を入力:"),
                          value("500", 103, " 上側・半弦長 R2(mm)を入力:"),
                          value("600", 104, " 高さ H(mm)を入力："),
                          value("180", 106, " 円周方向角度(度)を入力：")})},
      {"CONEFULL", 3,
       printed_and_ended({value("1500", 102, " 円錐半径 R(mm)を入力："),
                          value("600", 103, " 円錐高さ H(mm)を入力："),
                          value("360", 105, " 円周方向角度(度)を入力：")})},
      {"CONECUT", 4,
       printed_and_ended({value("4000", 102, " 底面半径 R1(mm)を入力："),
                          value("3000", 103, " 上面半径 R2(mm)を入力："),
                          value("500", 104, " 高さ H(mm)を入力："),
                          value("90", 106, " 円周方向角度(度)を入力：")})},
      {"VLTFULL", 5,
       printed_and_ended({value("5000", 102, " 半弦長 L1(mm)を入力: "),
                          value("1000", 103, " 高  さ H(mm)を入力: "),
                          value("10000", 104, " 桁行長 L0(mm)を入力: "),
                          value("3000", 106, " 板長さ L(mm)を入力: "),
                          value("1.0", 107, " 最小勾配を入力: ")})},
      {"VLTZONE", 6,
       printed_and_ended({value("5000", 102, " 下側・半弦長 L1(mm)を入力: "),
                          value("1000", 103, " 上側・半弦長 L2(mm)を入力: "),
                          value("6000", 104, " 高 さ H(mm)を入力: "),
                          value("10000", 105, " 桁行長さ L0(mm)を入力: "),
                          value("3000", 107, " 板長さ L(mm)を入力: ")})},
      {"RINGGBL", 7,
       printed_and_ended({value("9000", 102, " 外側半径 Rout(mm)を入力："),
                          value("6000", 103, " 中心半径 Rcnt(mm)を入力："),
                          value("3000", 104, " 内側半径 Rint(mm)を入力："),
                          value("1500", 105, " 外側断面高さ H1(mm)を入力："),
                          value("1000", 106, " 内側断面高さ H2(mm)を入力："),
                          value("360", 107, " 円周方向角度(度)を入力：")})},
      {"RINGVLT", 8,
       printed_and_ended({value("9000", 102, " ドーナツ外側半径 Rout(mm)を入力:"),
                          value("6000", 103, " ドーナツ中心半径 Rcnt(mm)を入力:"),
                          value("3000", 104, " ドーナツ内側半径 Rint(mm)を入力:"),
                          value("1500", 105, " アーチ断面 高さ H(mm)を入力："),
                          value("0.05", 106, " 最小勾配を入力："),
                          value("720", 107, " 円周方向角度(度)を入力：")})},
  };
  return examples;
}

// Covers the half-open range from `from` up to but not including `to`, which must not exceed the
// number of lines. A pause's empty text still gives its newline, so all of CONEFULL is
// "1500\n600\n360\n1\n\n\n".
std::string typed_lines(const WorkedExample& example, std::size_t from, std::size_t to) {
  std::string bytes;
  for (std::size_t i = from; i < to; ++i) bytes += example.lines[i].typed + "\n";
  return bytes;
}

std::string typed_lines(const WorkedExample& example) {
  return typed_lines(example, 0, example.lines.size());
}

// `setup` is a copy whose program and input are overwritten; its other settings reach the run as
// the caller left them.
Outcome run_example(const WorkedExample& example, const std::string& input, Run setup) {
  setup.program = example.file();
  setup.input = input;
  return run(setup);
}

const Outcome& baseline(const WorkedExample& example) {
  // Keyed by name, so names must be unique. Map nodes do not move on insertion, so a returned
  // reference survives later baselines. A bad outcome is kept too, and its expectations fail only
  // in the test that asked first.
  static std::map<std::string, Outcome> runs;
  auto found = runs.find(example.name);
  if (found != runs.end()) return found->second;
  Outcome o = run_example(example, typed_lines(example));
  EXPECT_EQ(o.exit_status, 0) << example.name << " baseline: " << o.err;
  EXPECT_NE(o.printer, "") << example.name << " baseline";
  return runs.emplace(example.name, o).first->second;
}

std::string screen_before(const WorkedExample& example, std::size_t i) {
  const std::string& out = baseline(example).out;
  std::size_t end = 0;
  for (std::size_t k = 0; k <= i; ++k) {
    // Searching on from the end of the previous match keeps the prompts in order and stops a later
    // one from matching earlier text. Line `i` is included: index 3 of CONEFULL cuts just after
    // the print question.
    std::size_t at = out.find(example.lines[k].shown, end);
    if (at == std::string::npos) {
      ADD_FAILURE() << example.name << ": no \"" << example.lines[k].shown << "\" on the screen";
      return "";
    }
    end = at + example.lines[k].shown.size();
  }
  return out.substr(0, end);
}

std::string read_failure(const WorkedExample& example, int statement, const std::string& code) {
  return "\r\n" + example.name + "(" + std::to_string(statement) + ") : run-time error " + code +
         ": READ(CON)\r\n\r\n";
}

std::string write_failure(const WorkedExample& example, int statement, const std::string& code,
                          const std::string& device) {
  // For CONEFULL, 302, "F6422" and "PRN" this gives "CONEFULL(302) : run-time error F6422:
  // WRITE(PRN)" between its line ends.
  return "\r\n" + example.name + "(" + std::to_string(statement) + ") : run-time error " + code +
         ": WRITE(" + device + ")\r\n\r\n";
}

const char* kind_name(Stdin kind) {
  // Without a default label, compilers that check enum switches can point out a kind that has no
  // wording here.
  switch (kind) {
    case Stdin::pipe:
      return "a pipe";
    case Stdin::pipe_not_blocking:
      return "a pipe that does not block";
    case Stdin::file:
      return "a file";
    case Stdin::closed:
      return "closed";
    case Stdin::directory:
      return "a folder";
    case Stdin::write_only:
      return "open for writing only";
    case Stdin::reset:
      return "a socket that is reset";
  }
  return "?";
}

const char* kind_name(Stdout kind) {
  switch (kind) {
    case Stdout::pipe:
      return "a pipe";
    case Stdout::closed:
      return "closed";
    case Stdout::no_reader:
      return "a pipe without reader";
    case Stdout::full:
      return "the full device";
  }
  return "?";
}

::testing::AssertionResult ended_promptly(const Outcome& o) {
  // Tested before the signal, so a run killed for taking too long is reported as that. The exit
  // status plays no part: a program that stops with an error report still counts as prompt.
  if (o.timed_out) return ::testing::AssertionFailure() << "still running when killed";
  if (o.signal != 0) return ::testing::AssertionFailure() << "ended by signal " << o.signal;
  // A normal run takes a few milliseconds of processor time; a loop without reading takes all.
  if (o.cpu_seconds > 2) return ::testing::AssertionFailure() << o.cpu_seconds << " s of CPU";
  return ::testing::AssertionSuccess();
}

}  // namespace roof_test
