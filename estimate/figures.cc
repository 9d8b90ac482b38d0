#include "estimate/figures.h"

#include "calc/json_row.h"
#include "calc/run_rows.h"
#include "calc/shape_table.h"
#include "estimate/arithmetic.h"
#include "platform/encoding.h"

namespace roof::estimate {
namespace {

// The last column in m2: the roof's whole area where a shape prints it with and without a crown.
std::size_t area_column(const Shape& shape) {
  std::size_t area = 0;
  for (std::size_t i = 0; i < shape.columns.size(); ++i)
    if (std::string_view(shape.columns[i].unit) == "m2") area = i;
  return area;
}

nlohmann::json error_object(long line, int column, const std::string& reason) {
  return {{"file", 1}, {"line", line}, {"error_column", column}, {"error", reason}};
}

// Runs the row through ROOFCALC's computation; false when it failed.
bool run_estimate_row(RowOutput& out, const EstimateRow& row, long line) {
  RowError error;
  return run_typed_row(out, {1, line}, row.values, error);
}

RowFigures row_figures(const EstimateRow& row, long line, Results results) {
  RowFigures figures;
  figures.failed = true;
  const Shape* shape = find_shape(row.shape);
  if (shape == nullptr) {
    figures.result = figures.error = error_object(line, 0, "no shape named " + row.shape);
    return figures;
  }
  RowOutput out(*shape, Format::json);
  bool computed = run_estimate_row(out, row, line);
  // A computed row's object is read only for the exports: its area is the text the computation
  // printed for its column.
  if (!computed || results == Results::kept)
    figures.result = nlohmann::json::parse(platform::utf8_of(out.text));
  if (!computed) {
    figures.error = figures.result;
    return figures;
  }
  std::size_t column = area_column(*shape);
  std::string printed(printed_of(out.texts[column], shape->columns[column]));
  std::optional<std::int64_t> thousandths = thousandths_of(printed);
  if (!thousandths) {
    // Computed, as ROOFCALC computes it, with an area too wide to print: no amount to charge.
    figures.error = error_object(line, 0, "the area is printed as " + printed + ": no amount");
    return figures;
  }
  std::optional<std::int64_t> amount = amount_of(*thousandths, row.count, row.unit_price);
  figures.failed = false;
  figures.area = printed;
  figures.amount = amount.value_or(kMaxYen + 1);
  return figures;
}

}  // namespace

Figures figures_of(const Estimate& estimate, Results results) {
  Figures figures;
  figures.rows.reserve(estimate.rows.size());
  for (std::size_t i = 0; i < estimate.rows.size(); ++i) {
    figures.rows.push_back(row_figures(estimate.rows[i], static_cast<long>(i + 1), results));
    figures.subtotal += figures.rows.back().amount;
    if (figures.rows.back().amount > kMaxYen || figures.subtotal > kMaxYen)
      figures.too_large = true;
  }
  // Below kMaxYen + 1 a row, the sums of kMaxEstimateRows rows cannot pass an int64.
  figures.tax = tax_of(figures.subtotal, estimate.tax_rate);
  figures.total = figures.subtotal + figures.tax;
  if (figures.total > kMaxYen) figures.too_large = true;
  return figures;
}

std::string roofcalc_csv_line(const EstimateRow& row, long line) {
  const Shape* shape = find_shape(row.shape);
  if (shape == nullptr) return {};
  RowOutput out(*shape, Format::csv);
  run_estimate_row(out, row, line);
  return out.text;
}

}  // namespace roof::estimate
