/*
 * Writes an estimate as one csv text: the job's details, the priced table with its sums, then a
 * block for each known shape with that shape's rows in the calculator's own csv form. Rows and
 * figures are paired by index, so the figures must come from this same estimate, unchanged since.
 */
#include "estimate/csv_export.h"

#include <string_view>
#include <vector>

#include "calc/csv_row.h"
#include "calc/shape_table.h"

namespace roof::estimate {
namespace {

// `text` as one csv field.
std::string field(std::string_view text) {
  std::string quoted;
  append_text_field(quoted, text);
  return quoted;
}

void line(std::string& out, const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) out.append(i > 0 ? "," : "").append(fields[i]);
  out.append("\r\n");
}

}  // namespace

std::string csv_export(const Estimate& estimate, const Figures& figures) {
  // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding.
  std::string out = "\xEF\xBB\xBF";
  line(out, {"見積", field(estimate.name)});
  line(out, {"客先", field(estimate.client)});
  line(out, {"現場", field(estimate.site)});
  line(out, {"日付", field(estimate.date)});
  line(out, {"備考", field(estimate.notes)});
  line(out, {"税率(%)", std::to_string(estimate.tax_rate)});
  out.append("\r\n");
  line(out, {"No", "名称", "形状", "面積(m2)", "数量", "単価(円/m2)", "金額(円)"});
  for (std::size_t i = 0; i < estimate.rows.size(); ++i) {
    const EstimateRow& row = estimate.rows[i];
    line(out, {std::to_string(i + 1), field(row.label), row.shape, figures.rows[i].area,
               std::to_string(row.count), std::to_string(row.unit_price),
               std::to_string(figures.rows[i].amount)});
  }
  // Five empty fields put the sum in the seventh column, under the amounts.
  line(out, {"小計", "", "", "", "", "", std::to_string(figures.subtotal)});
  line(out, {"消費税", "", "", "", "", "", std::to_string(figures.tax)});
  line(out, {"合計", "", "", "", "", "", std::to_string(figures.total)});
  for (const std::string& name : shapes_of(estimate)) {
    const Shape* shape = find_shape(name);
    // A shape missing from the table gets no block, though its rows stay in the priced table.
    if (shape == nullptr) continue;
    out.append("\r\n").append(name).append("\r\n");
    append_csv_header(out, *shape);
    // Rows keep their number from the priced table: a shape used in rows 1 and 3 passes on 1 and
    // 3.
    for (std::size_t i = 0; i < estimate.rows.size(); ++i)
      if (estimate.rows[i].shape == name)
        out.append(roofcalc_csv_line(estimate.rows[i], static_cast<long>(i + 1)));
  }
  return out;
}

}  // namespace roof::estimate
