// The figures of an estimate, computed at every save and stored with it: each row's results as
// ROOFCALC gives them, its area as the report prints it and its amount, then the sum, the tax and
// the total.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "calc/takeoff.h"
#include "estimate/estimate.h"

namespace roof::estimate {

// The version of the calculation that makes a row's figures: a store whose figures another version
// made computes them anew. Raise it whenever ROOFCALC's computation, the arithmetic of the yen or
// what a row's figures hold changes what a row's figures are.
// 2: each row's error has its code.
// 3: each row's takeoff, and its amount by its pricing; the trims priced with the rows; items.
inline constexpr std::int64_t kFiguresVersion = 3;

struct RowFigures {
  bool failed = false;      // no amount: ROOFCALC's error, or an area printed as overflow fill
  std::string area;         // the shape's last m2 column as printed; "" when the row failed
  std::int64_t amount = 0;  // whole yen; 0 when the row failed
  // What the row's unit price is of, for one roof, as shown: the area ("7.613"), the panels ("52")
  // or their metres ("272.480"); "" when the row failed.
  std::string quantity;
  // The row's panels by its settings; none when it failed or covers no roof to take off.
  std::optional<Takeoff> takeoff;
  // Why the row has no amount, as the API reports it ({file, line, error_column, error, code});
  // null when it has one.
  nlohmann::json error;
  // The row's object as ROOFCALC --format json writes it, the row's place in the estimate (from 1)
  // as its line: its values, or its error. Not stored: only the exports need it, and compute it
  // (Results::kept); null for a computed row otherwise.
  nlohmann::json result;
};

// A trim of one kind over every roof, each roof's millimetres × its count, and its line's amount.
struct TrimLine {
  Trim::Kind kind;
  std::int64_t millimetres = 0;
  std::int64_t unit_price = 0;  // yen per metre
  std::int64_t amount = 0;      // millimetres × price / 1000, half a yen and up rounded up
};

// Panels of one work width and one length over every roof: a line of the order list.
struct OrderLine {
  double work_width_mm = 0, length_mm = 0;
  std::int64_t count = 0;        // each roof's panels of this length × the roof's count
  std::int64_t millimetres = 0;  // count × length, rounded up to the millimetre
};

struct Figures {
  std::vector<RowFigures> rows;
  std::vector<TrimLine> trims;  // eaves, ridge, verge: each a priced line
  std::vector<OrderLine> order;
  std::int64_t subtotal = 0, tax = 0, total = 0;
  bool too_large = false;   // a figure passes kMaxYen, and the estimate is not to be saved
  bool below_zero = false;  // the discounts pass the charges, and it is not to be saved either
};

// Whether figures_of keeps each row's `result`: the exports need it, a save stores none.
enum class Results { kept, not_kept };

// Computes every row with ROOFCALC's computation, and prices it.
Figures figures_of(const Estimate& estimate, Results results = Results::kept);

// The estimate's trims, order list and totals from its rows' figures, computed or stored.
void add_up(const Estimate& estimate, Figures& figures);

// The row's lines as ROOFCALC --format csv writes them for a row on line `line`, header excluded.
std::string roofcalc_csv_line(const EstimateRow& row, long line);

}  // namespace roof::estimate
