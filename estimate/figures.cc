#include "estimate/figures.h"

#include "calc/json_row.h"
#include "calc/run_rows.h"
#include "calc/shape_table.h"
#include "calc/takeoff.h"
#include "calc/value_text.h"
#include "estimate/arithmetic.h"
#include "estimate/takeoff_figures.h"
#include "platform/encoding.h"

namespace roof::estimate {
namespace {

// The column in m2 that the row prices: the last, the roof's whole area where a shape prints it
// with and without a crown, or with `crown` false the first, the area without it.
std::size_t area_column(const Shape& shape, bool crown) {
  std::size_t area = 0;
  for (std::size_t i = shape.columns.size(); i-- > 0;)
    if (std::string_view(shape.columns[i].unit) == "m2") {
      area = i;
      if (crown) break;
    }
  return area;
}

// The error object of a row as ROOFCALC --format json writes it.
nlohmann::json error_object(long line, int column, const std::string& reason) {
  return {{"file", 1}, {"line", line}, {"error_column", column}, {"error", reason}};
}

// The API's error of a row: ROOFCALC's object with the code beside, and a fault's statement and
// function, which the exports leave out.
nlohmann::json with_code(nlohmann::json error, const RowError& why) {
  error["code"] = why.code;
  if (why.statement > 0) error["statement"] = why.statement;
  if (!why.function.empty()) error["function"] = why.function;
  return error;
}

nlohmann::json with_code(nlohmann::json error, const char* code) {
  RowError why;
  why.code = code;
  return with_code(std::move(error), why);
}

// Runs the row through ROOFCALC's computation; false, with its error in `error`, when it failed.
bool run_estimate_row(RowOutput& out, const EstimateRow& row, long line, RowError& error) {
  return run_typed_row(out, {1, line}, row.values, error);
}

bool run_estimate_row(RowOutput& out, const EstimateRow& row, long line) {
  RowError error;
  return run_estimate_row(out, row, line, error);
}

// Computes the row, its area printed into `printed` as the report prints it, its takeoff by
// `settings` into `takeoff`, and where `json` is given the row's object as ROOFCALC --format json
// writes it; false when it failed.
bool compute(const Shape& shape, const EstimateRow& row, long line, const TakeoffSettings& settings,
             std::string& printed, std::optional<Takeoff>& takeoff, std::string* json) {
  std::size_t index = area_column(shape, row.crown);
  const Column& area = shape.columns[index];
  // The format that hands over the computed columns themselves, unwritten.
  RowOutput out(shape, Format::svg);
  out.drawing = [&](RowPlace place, const Real* columns) {
    append_printed(printed, columns[index], area.width, area.decimals);
    takeoff = takeoff_of_row(shape, columns, settings);
    if (json != nullptr) append_json_values(*json, shape, place, columns, out.texts);
    return true;
  };
  return run_estimate_row(out, row, line);
}

// What one roof's unit price is of, in thousandths (of a m2, a panel or a metre), its text into
// `shown`; none when the row is priced by panels and has none.
std::optional<std::int64_t> priced_quantity(const EstimateRow& row, const RowFigures& figures,
                                            std::string& shown) {
  if (row.pricing == Pricing::per_m2) {
    shown = figures.area;
    return thousandths_of(figures.area);
  }
  if (!figures.takeoff) return std::nullopt;
  if (row.pricing == Pricing::per_panel) {
    std::int64_t panels = panels_of(*figures.takeoff);
    shown = std::to_string(panels);
    return panels > INT64_MAX / 1000 ? INT64_MAX : panels * 1000;
  }
  std::int64_t millimetres = panel_millimetres(*figures.takeoff);
  shown = metres_text(millimetres);
  return millimetres;
}

// An item's figures: its quantity as shown and its amount. A heading has none.
RowFigures line_figures(const EstimateRow& row) {
  RowFigures figures;
  if (row.kind == LineKind::heading) return figures;
  figures.quantity = hundredths_text(row.hundredths);
  figures.amount = item_amount_of(row.hundredths, row.unit_price).value_or(kMaxYen + 1);
  return figures;
}

RowFigures row_figures(const EstimateRow& row, const TakeoffSettings& settings, long line,
                       Results results) {
  if (row.kind != LineKind::roof) return line_figures(row);
  RowFigures figures;
  figures.failed = true;
  const Shape* shape = find_shape(row.shape);
  if (shape == nullptr) {
    figures.result = error_object(line, 0, "no shape named " + row.shape);
    figures.error = with_code(figures.result, "no_shape");
    return figures;
  }
  std::string printed, json;
  std::optional<Takeoff> takeoff;
  // A computed row's object is written only for the exports, and for its error a row that failed.
  bool computed = compute(*shape, row, line, settings, printed, takeoff,
                          results == Results::kept ? &json : nullptr);
  if (!computed) {
    RowOutput out(*shape, Format::json);
    RowError error;
    run_estimate_row(out, row, line, error);
    figures.result = nlohmann::json::parse(platform::utf8_of(out.text));
    figures.error = with_code(figures.result, error);
    return figures;
  }
  if (results == Results::kept) figures.result = nlohmann::json::parse(platform::utf8_of(json));
  std::optional<std::int64_t> area = thousandths_of(printed);
  if (!area) {
    // Computed, as ROOFCALC computes it, with an area too wide to print: no amount to charge.
    figures.error = with_code(
        error_object(line, 0, "the area is printed as " + printed + ": no amount"), "no_amount");
    figures.error["printed"] = printed;  // the area as the report prints it, for the page to say
    return figures;
  }
  figures.area = printed;
  figures.takeoff = std::move(takeoff);
  std::optional<std::int64_t> quantity = priced_quantity(row, figures, figures.quantity);
  if (!quantity) {
    figures.area.clear();  // a row that failed has no area, as when ROOFCALC refuses it
    figures.error = with_code(
        error_object(line, 0, "the roof has no panels to price: it covers no roof to take off"),
        "no_takeoff");
    return figures;
  }
  std::optional<std::int64_t> amount = amount_of(*quantity, row.count, row.unit_price);
  figures.failed = false;
  figures.amount = amount.value_or(kMaxYen + 1);
  return figures;
}

}  // namespace

Figures figures_of(const Estimate& estimate, Results results) {
  Figures figures;
  figures.rows.reserve(estimate.rows.size());
  for (std::size_t i = 0; i < estimate.rows.size(); ++i) {
    const EstimateRow& row = estimate.rows[i];
    figures.rows.push_back(
        row_figures(row, settings_of(row, estimate), static_cast<long>(i + 1), results));
  }
  add_up(estimate, figures);
  return figures;
}

void add_up(const Estimate& estimate, Figures& figures) {
  figures.trims = trim_lines(estimate, figures.rows);
  figures.order = order_list(estimate, figures.rows);
  figures.subtotal = 0;
  figures.too_large = false;
  // Below kMaxYen + 1 a line, the sums of kMaxEstimateRows rows and three trims cannot pass an
  // int64.
  auto add = [&](std::int64_t amount) {
    figures.subtotal += amount;
    if (amount > kMaxYen || figures.subtotal > kMaxYen) figures.too_large = true;
  };
  for (const RowFigures& row : figures.rows) add(row.amount);
  for (const TrimLine& trim : figures.trims) add(trim.amount);
  // Discounts past the charges: no quote; the tax is of a subtotal not below 0.
  figures.below_zero = figures.subtotal < 0;
  figures.tax = figures.below_zero ? 0 : tax_of(figures.subtotal, estimate.tax_rate);
  figures.total = figures.subtotal + figures.tax;
  if (figures.total > kMaxYen) figures.too_large = true;
}

std::string roofcalc_csv_line(const EstimateRow& row, long line) {
  const Shape* shape = find_shape(row.shape);
  if (shape == nullptr) return {};
  RowOutput out(*shape, Format::csv);
  run_estimate_row(out, row, line);
  return out.text;
}

}  // namespace roof::estimate
