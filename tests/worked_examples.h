// The worked example of every calculation program as its list of typed lines, with the statement
// that reads each line and the text shown just before it, so that one table drives every fault
// across all eight programs.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "tests/program_run.h"

namespace roof_test {

// What reads a typed line: a positive-value prompt (field F10.0), the print question (field I4),
// or a pause.
enum class LineKind { value, answer, pause };

// One typed line of a worked example.
struct TypedLine {
  std::string typed;  // without its line end
  int statement;      // the statement that reads it
  std::string shown;  // the last text on the screen before the program waits for the line
  LineKind kind;
};

// A calculation program and its worked example: the report goes to the printer, the pauses are
// answered with Enter.
struct WorkedExample {
  std::string name;  // the name in its failure reports, "CONEFULL"
  int menu_choice;   // the menu number that starts it
  std::vector<TypedLine> lines;

  std::string file() const { return name + ".EXE"; }
  // The position of the line read by `statement`.
  std::size_t line_of(int statement) const;
};

// Names the program in test output.
void PrintTo(const WorkedExample& example, std::ostream* os);

// The eight programs in menu order.
const std::vector<WorkedExample>& worked_examples();

// Lines [from, to) of the example, each with its line end.
std::string typed_lines(const WorkedExample& example, std::size_t from, std::size_t to);
std::string typed_lines(const WorkedExample& example);

// Runs the program of the example with `input` typed, and the rest of `setup` as it is.
Outcome run_example(const WorkedExample& example, const std::string& input, Run setup = {});

// The untouched run of the example (typed through a pipe, printer file), run once per program.
const Outcome& baseline(const WorkedExample& example);

// The console bytes of the baseline up to the moment the program waits for line `i`.
std::string screen_before(const WorkedExample& example, std::size_t i);

// The failure reports on the standard error stream.
std::string read_failure(const WorkedExample& example, int statement, const std::string& code);
std::string write_failure(const WorkedExample& example, int statement, const std::string& code,
                          const std::string& device);

// Names of the kinds of standard input and output, for test traces.
const char* kind_name(Stdin kind);
const char* kind_name(Stdout kind);

// A run that ended by itself, quickly and without a signal: no hang, no spin.
::testing::AssertionResult ended_promptly(const Outcome& o);

}  // namespace roof_test
