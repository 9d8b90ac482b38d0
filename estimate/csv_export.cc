/*
 * The whole csv is appended to one string, top to bottom: the quote's and issuer's fields, the
 * priced table, the order list with the trims, then a section of ROOFCALC's csv for each shape.
 * Nothing is priced here; amounts and totals are written as the figures hold them. The figures
 * must come from the same estimate, since both lists of rows are read by one index. Typed texts
 * pass through field, which quotes them, before line joins them.
 */
#include "estimate/csv_export.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "calc/csv_row.h"
#include "calc/shape_table.h"
#include "estimate/arithmetic.h"
#include "estimate/export_heads.h"

namespace roof::estimate {
namespace {

// `text` as one csv field.
std::string field(std::string_view text) {
  std::string quoted;
  append_text_field(quoted, text);
  return quoted;
}

// Joins the fields as they are, without quoting: a text that may hold a comma, a quote or a line
// break has to go through field first, or it would shift the columns.
void line(std::string& out, const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) out.append(i > 0 ? "," : "").append(fields[i]);
  out.append("\r\n");
}

// For the fixed column heads, which go out unquoted as well.
template <std::size_t n>
void line(std::string& out, const std::array<const char*, n>& heads) {
  line(out, std::vector<std::string>(heads.begin(), heads.end()));
}

// A length the takeoff holds to the micrometre, in its fewest digits: 180.5, 3240, 4482.825.
std::string mm_text(double mm) {
  char text[64];
  // With no precision given, to_chars writes the fewest digits that read back as the same double,
  // and the fixed format keeps an exponent out. It adds no closing null, so the string is built up
  // to written.ptr.
  auto written = std::to_chars(text, text + sizeof text, mm, std::chars_format::fixed);
  return std::string(text, written.ptr);
}

// The quote's fields, then a blank line and the issuer's.
void write_fields(std::string& out, const Estimate& estimate, const Office& office) {
  line(out, {"見積", field(estimate.name)});
  line(out, {"見積番号", field(estimate.quote_number)});
  line(out, {"客先", field(estimate.client)});
  line(out, {"敬称", field(estimate.honorific)});
  line(out, {"現場", field(estimate.site)});
  line(out, {"日付", field(estimate.date)});
  line(out, {"有効期限", field(estimate.valid_until)});
  line(out, {"支払条件", field(estimate.payment_terms)});
  line(out, {"工期", field(estimate.construction_period)});
  line(out, {"備考", field(estimate.notes)});
  line(out, {"税率(%)", std::to_string(estimate.tax_rate)});
  out.append("\r\n");
  for (const IssuerLine& issuer : issuer_lines(office))
    line(out, {issuer.head, field(*issuer.text)});
}

// A line of the table: a heading its text alone; an item its quantity, unit, price and amount; a
// roof its shape's clean name and count too.
std::vector<std::string> table_line(std::size_t i, const EstimateRow& row,
                                    const RowFigures& figures) {
  // Still eight fields, so that the columns stay under their heads. The number is left blank but
  // its place is counted: a roof right after a heading on the first line is number 2.
  if (row.kind == LineKind::heading) return {"", field(row.label), "", "", "", "", "", ""};
  // An item has a stored count too, 1 by default, but its amount does not use it, so the column
  // stays empty.
  std::string count = row.kind == LineKind::roof ? std::to_string(row.count) : "";
  return {std::to_string(i + 1),
          field(row.label),
          field(shape_title_of(row)),
          figures.quantity,
          field(unit_of(row)),
          count,
          std::to_string(row.unit_price),
          std::to_string(figures.amount)};
}

// The lines, the trims priced by the metre over every roof, and the totals.
void write_table(std::string& out, const Estimate& estimate, const Figures& figures) {
  line(out, kTableHeads);
  for (std::size_t i = 0; i < estimate.rows.size(); ++i)
    line(out, table_line(i, estimate.rows[i], figures.rows[i]));
  // A trim belongs to no single row, so its number, shape and count are empty. It is listed even
  // at a price of 0, with an amount of 0.
  for (const TrimLine& trim : figures.trims)
    line(out, {"", trim_name(trim.kind), "", metres_text(trim.millimetres), "m", "",
               std::to_string(trim.unit_price), std::to_string(trim.amount)});
  // Seven commas put each total in the eighth column, under the amounts.
  line(out, {"小計", "", "", "", "", "", "", std::to_string(figures.subtotal)});
  line(out, {"消費税", "", "", "", "", "", "", std::to_string(figures.tax)});
  line(out, {"合計", "", "", "", "", "", "", std::to_string(figures.total)});
}

// The order list, then each trim's length over every roof.
void write_order(std::string& out, const Figures& figures) {
  out.append("発注リスト\r\n");
  line(out, kOrderHeads);
  for (const OrderLine& order : figures.order)
    line(out, {mm_text(order.work_width_mm), mm_text(order.length_mm), std::to_string(order.count),
               metres_text(order.millimetres)});
  out.append("\r\n役物\r\n");
  line(out, {"名称", "延長(m)"});
  for (const TrimLine& trim : figures.trims)
    line(out, {trim_name(trim.kind), metres_text(trim.millimetres)});
}

}  // namespace

std::string csv_export(const Estimate& estimate, const Figures& figures, const Office& office) {
  std::string out = "\xEF\xBB\xBF";
  write_fields(out, estimate, office);
  out.append("\r\n");
  write_table(out, estimate, figures);
  out.append("\r\n");
  write_order(out, figures);
  // Items and headings bring an empty name into this list, and a name that find_shape does not
  // know gets no section.
  for (const std::string& name : shapes_of(estimate)) {
    const Shape* shape = find_shape(name);
    if (shape == nullptr) continue;
    out.append("\r\n").append(name).append("\r\n");
    append_csv_header(out, *shape);
    for (std::size_t i = 0; i < estimate.rows.size(); ++i)
      if (estimate.rows[i].shape == name)
        out.append(roofcalc_csv_line(estimate.rows[i], static_cast<long>(i + 1)));
  }
  return out;
}

}  // namespace roof::estimate
