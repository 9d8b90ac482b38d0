// A roof shape as ROOFCALC computes it: the inputs of its dialog program in prompt order, the
// checks that program makes on them, its computation and its report.
#pragma once

#include <span>

#include "calc/takeoff.h"
#include "frame/real.h"
#include "frame/record_format.h"

namespace roof {

inline constexpr int kMaxInputs = 6;    // typed values of a row
inline constexpr int kMaxColumns = 16;  // printed values of a row

// One printed value of a row: a typed input, a fixed value or a result.
struct Column {
  enum class Kind { input, fixed, result };
  Kind kind;
  const char* symbol;   // as the prompts and the report name it
  int width, decimals;  // the report's field for it, Fw.d
  const char* unit;     // "mm", "deg", "m2", or "" for a ratio
  const char* meaning;
  const char* name;  // as the report names the value, in Japanese: "斜長", "屋根面積(頂部を除く)"
};

// Why the dialog asks again for a value that its own check refuses, and the code of the check.
struct InputRefusal {
  const char* reason = nullptr;  // "must exceed 0.1 R"; nullptr for a value accepted
  const char* code = nullptr;    // "h_too_low"
};

struct Shape {
  const char* name;     // the dialog program's name
  const char* meaning;  // one line
  // Every printed value in the order of the dialog: the inputs in prompt order with the fixed
  // values where the dialog sets them, then the results in the order of the report.
  std::span<const Column> columns;
  // Why the input `index` (from 0) is refused, the inputs before it accepted, or no reason. A
  // value of 0 or less has been refused before.
  InputRefusal (*refusal)(int index, const Real* inputs);
  // The computation: every value of `columns`, in its order.
  void (*compute)(const Real* inputs, Real* columns);
  // The report of one roof on `out`, with its own computation as the dialog program makes it.
  void (*write_report)(Channel& out, const Real* inputs);
  // The dialog program's prompt of each input, in prompt order.
  std::span<const char* const> prompts;
  // The panel takeoff of a row computed into `columns`, by `rule`; empty when the row describes no
  // roof to cover (a length not above 0 or wider than its field).
  std::optional<Takeoff> (*takeoff)(const Real* columns, const PanelRule& rule);
  // The names of the takeoff's panel runs, in the order `takeoff` gives them.
  std::span<const char* const> takeoff_runs;
  // The shape's name as a quote or a page writes it, in the reports' encoding:
  // 円錐屋根（完全円錐）. The menu's line is the console's own, with its number, blanks and
  // half-width kana.
  const char* title;
};

// The number of typed inputs of `shape`.
int input_count(const Shape& shape);

}  // namespace roof
