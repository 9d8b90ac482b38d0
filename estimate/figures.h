// The figures of an estimate, computed on every read: each row's results as ROOFCALC gives them,
// its area as the report prints it and its amount, then the sum, the tax and the total.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "estimate/estimate.h"

namespace roof::estimate {

struct RowFigures {
  bool failed = false;
  std::string area;         // the shape's last m2 column as printed; "" when the row failed
  std::int64_t amount = 0;  // whole yen; 0 when the row failed
  // The row's object as ROOFCALC --format json writes it, the row's place in the estimate (from 1)
  // as its line: its values, or its error.
  nlohmann::json result;
};

struct Figures {
  std::vector<RowFigures> rows;
  std::int64_t subtotal = 0, tax = 0, total = 0;
  bool too_large = false;  // a figure passes kMaxYen; the others are then not to be trusted
};

// Computes every row with ROOFCALC's computation, and prices it.
Figures figures_of(const Estimate& estimate);

// The row's lines as ROOFCALC --format csv writes them for a row on line `line`, header excluded.
std::string roofcalc_csv_line(const EstimateRow& row, long line);

}  // namespace roof::estimate
