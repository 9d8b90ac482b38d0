#include "estimate/xlsx_export.h"

#include <xlsxwriter.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "calc/shape_table.h"
#include "estimate/arithmetic.h"
#include "estimate/calendar.h"
#include "estimate/export_heads.h"
#include "estimate/xlsx_order_sheet.h"
#include "estimate/xlsx_text.h"
#include "platform/temporary_file.h"

namespace roof::estimate {
namespace {

constexpr const char* kEstimateSheetName = "見積";
// The fields' rows, from the first; a blank row, then the table's head and its lines.
constexpr int kFieldRows = 9;
constexpr int kFirstRow = kFieldRows + 2;  // of the lines, from 0: row 12 as a spreadsheet counts

// The table's columns, from A; the issuer's heads and texts stand in 棟数 and 単価 above it.
enum TableColumn { kNo, kLabel, kShape, kQuantity, kUnit, kRoofs, kPrice, kAmount };
constexpr int kIssuerHead = kRoofs, kIssuerText = kPrice;

// The estimate sheet's formats, each in the Japanese font: Excel on Windows takes MS ゴシック in
// its place where 游ゴシック is missing.
struct Formats {
  lxw_format *text, *bold, *date;     // the fields
  lxw_format *head, *cell, *heading;  // the table, ruled
  lxw_format* yen;                    // yen with thousands separators, ruled
};

lxw_format* new_format(lxw_workbook* book, bool bold, bool ruled, const char* number = nullptr) {
  lxw_format* format = workbook_add_format(book);
  format_set_font_name(format, "游ゴシック");
  if (bold) format_set_bold(format);
  if (ruled) format_set_border(format, LXW_BORDER_THIN);
  if (number != nullptr) format_set_num_format(format, number);
  return format;
}

// The dates as the office writes them: 2027年1月2日, or 令和9年1月2日.
const char* date_format(DateStyle style) {
  return style == DateStyle::japanese ? "[$-411]ggge\"年\"m\"月\"d\"日\""
                                      : "yyyy\"年\"m\"月\"d\"日\"";
}

Formats new_formats(lxw_workbook* book, const Office& office) {
  Formats formats;
  formats.text = new_format(book, false, false);
  formats.bold = new_format(book, true, false);
  formats.date = new_format(book, false, false, date_format(office.date_style));
  formats.head = new_format(book, true, true);
  formats.cell = new_format(book, false, true);
  formats.heading = new_format(book, true, true);
  formats.yen = new_format(book, false, true, "#,##0");
  return formats;
}

// A stored date (YYYY-MM-DD) as a spreadsheet's date, so that it sorts and computes as one; ""
// stays empty, and a text that is no date, kept from before dates were checked, stays a text.
void write_date(lxw_worksheet* sheet, int row, int column, const std::string& date,
                const std::string& field, const Formats& formats, TextWriter& texts) {
  if (date.empty()) return;
  if (!is_date(date)) {
    texts.write(sheet, row, column, date, field, formats.text);
    return;
  }
  lxw_datetime day = {std::stoi(date.substr(0, 4)),
                      std::stoi(date.substr(5, 2)),
                      std::stoi(date.substr(8, 2)),
                      0,
                      0,
                      0.0};
  worksheet_write_datetime(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), &day,
                           formats.date);
}

// The client as the quote addresses it: "山田工務店 御中"; "" when the estimate names none.
std::string addressed_client(const Estimate& estimate) {
  if (estimate.client.empty()) return {};
  return estimate.client + " " + estimate.honorific;
}

// The quote's fields on the left, the issuer's on the right, and the table's head.
void write_fields(lxw_worksheet* sheet, const Estimate& estimate, const Office& office,
                  const Formats& formats, TextWriter& texts) {
  struct Field {
    const char* head;
    const char* name;  // as the API names it
    std::string value;
    bool date = false;
  };
  const Field fields[kFieldRows] = {
      {"見積番号", "quote_number", estimate.quote_number},
      {"見積", "name", estimate.name},
      // Counted as the cell holds it, the honorific too.
      {"客先", "client with its honorific", addressed_client(estimate)},
      {"現場", "site", estimate.site},
      {"日付", "date", estimate.date, true},
      {"有効期限", "valid_until", estimate.valid_until, true},
      {"支払条件", "payment_terms", estimate.payment_terms},
      {"工期", "construction_period", estimate.construction_period},
      {"備考", "notes", estimate.notes}};
  int row = 0;
  for (const Field& field : fields) {
    worksheet_write_string(sheet, row, kNo, field.head, formats.bold);
    if (field.date)
      write_date(sheet, row, kLabel, field.value, field.name, formats, texts);
    else
      texts.write(sheet, row, kLabel, field.value, field.name, formats.text);
    ++row;
  }
  row = 0;
  for (const IssuerLine& line : issuer_lines(office)) {
    worksheet_write_string(sheet, row, kIssuerHead, line.head, formats.bold);
    texts.write(sheet, row++, kIssuerText, *line.text, std::string("office.") + line.name,
                formats.text);
  }
  for (int column = 0; column < static_cast<int>(kTableHeads.size()); ++column)
    worksheet_write_string(sheet, kFirstRow - 1, column, kTableHeads[column], formats.head);
}

// Each row's count (棟数) as the 発注リスト sheet's formulas name it.
std::vector<std::string> count_cells(const Estimate& estimate) {
  std::vector<std::string> cells;
  for (std::size_t i = 0; i < estimate.rows.size(); ++i)
    cells.push_back(std::string("'") + kEstimateSheetName + "'!" +
                    cell_name(kFirstRow + static_cast<int>(i), kRoofs));
  return cells;
}

void write_number(lxw_worksheet* sheet, int row, int column, double value, lxw_format* format) {
  worksheet_write_number(sheet, row, static_cast<lxw_col_t>(column), value, format);
}

void write_formula(lxw_worksheet* sheet, int row, int column, const std::string& formula,
                   double value, lxw_format* format) {
  worksheet_write_formula_num(sheet, row, static_cast<lxw_col_t>(column), ("=" + formula).c_str(),
                              format, value);
}

// Every cell of a table's row ruled, those left empty too; the cells written after replace them.
void rule_row(lxw_worksheet* sheet, int row, lxw_format* format) {
  for (int column = kNo; column <= kAmount; ++column)
    worksheet_write_blank(sheet, row, static_cast<lxw_col_t>(column), format);
}

// What one roof's price is of: its area as a number as the report prints it, or its panels or
// their metres as a formula of its runs on the 発注リスト sheet; nothing for a roof that failed.
void write_roof_quantity(lxw_worksheet* sheet, int r, std::size_t i, const EstimateRow& row,
                         const RowFigures& figures, const OrderSheetCells& order,
                         const Formats& formats) {
  std::optional<std::int64_t> thousandths = thousandths_of(figures.quantity);
  if (figures.failed || !thousandths) return;
  double quantity = static_cast<double>(*thousandths) / 1000.0;
  const std::string& formula = row.pricing == Pricing::per_panel   ? order.panels[i]
                               : row.pricing == Pricing::per_metre ? order.metres[i]
                                                                   : std::string();
  if (formula.empty())
    write_number(sheet, r, kQuantity, quantity, formats.cell);
  else
    write_formula(sheet, r, kQuantity, formula, quantity, formats.cell);
}

// A roof: its shape's name, its quantity of one roof, its unit, count and price, and its amount
// =ROUND(quantity*count*price,0).
void write_roof(lxw_worksheet* sheet, int r, std::size_t i, const EstimateRow& row,
                const RowFigures& figures, const OrderSheetCells& order, const Formats& formats,
                TextWriter& texts) {
  std::string field = "rows[" + std::to_string(i) + "]";
  texts.write(sheet, r, kShape, shape_title_of(row), field + ".shape", formats.cell);
  write_roof_quantity(sheet, r, i, row, figures, order, formats);
  worksheet_write_string(sheet, r, kUnit, unit_of(row.pricing), formats.cell);
  write_number(sheet, r, kRoofs, static_cast<double>(row.count), formats.cell);
  write_number(sheet, r, kPrice, static_cast<double>(row.unit_price), formats.yen);
  write_formula(sheet, r, kAmount,
                "ROUND(" + cell_name(r, kQuantity) + "*" + cell_name(r, kRoofs) + "*" +
                    cell_name(r, kPrice) + ",0)",
                static_cast<double>(figures.amount), formats.yen);
}

// An item: its own quantity (to two decimals), unit and price, below 0 for a discount, and its
// amount =ROUND(quantity*price,0), which rounds half away from 0 as the API does.
void write_item(lxw_worksheet* sheet, int r, std::size_t i, const EstimateRow& row,
                const RowFigures& figures, const Formats& formats, TextWriter& texts) {
  write_number(sheet, r, kQuantity, static_cast<double>(row.hundredths) / 100.0, formats.cell);
  texts.write(sheet, r, kUnit, row.unit, "rows[" + std::to_string(i) + "].unit", formats.cell);
  write_number(sheet, r, kPrice, static_cast<double>(row.unit_price), formats.yen);
  write_formula(sheet, r, kAmount,
                "ROUND(" + cell_name(r, kQuantity) + "*" + cell_name(r, kPrice) + ",0)",
                static_cast<double>(figures.amount), formats.yen);
}

// Each line from kFirstRow in its order: a roof or an item numbered by its place, as the shapes'
// sheets number their lines; a heading its text alone, bold. The next row's number.
int write_lines(lxw_worksheet* sheet, const Estimate& estimate, const Figures& figures,
                const OrderSheetCells& order, const Formats& formats, TextWriter& texts) {
  int r = kFirstRow;
  for (std::size_t i = 0; i < estimate.rows.size(); ++i, ++r) {
    const EstimateRow& row = estimate.rows[i];
    rule_row(sheet, r, formats.cell);
    std::string label = "rows[" + std::to_string(i) + "].label";
    if (row.kind == LineKind::heading) {
      texts.write(sheet, r, kLabel, row.label, label, formats.heading);
      continue;
    }
    write_number(sheet, r, kNo, static_cast<double>(i + 1), formats.cell);
    texts.write(sheet, r, kLabel, row.label, label, formats.cell);
    if (row.kind == LineKind::item)
      write_item(sheet, r, i, row, figures.rows[i], formats, texts);
    else
      write_roof(sheet, r, i, row, figures.rows[i], order, formats, texts);
  }
  return r;
}

// The three trims from row `r`, each its metres over every roof from the 発注リスト sheet × its
// price per metre; the next row's number.
int write_trims(lxw_worksheet* sheet, int r, const Figures& figures, const OrderSheetCells& order,
                const Formats& formats) {
  for (const TrimLine& trim : figures.trims) {
    auto kind = static_cast<int>(trim.kind);
    rule_row(sheet, r, formats.cell);
    worksheet_write_string(sheet, r, kLabel, trim_name(trim.kind), formats.cell);
    write_formula(sheet, r, kQuantity, order.trims[kind], trim.millimetres / 1000.0, formats.cell);
    worksheet_write_string(sheet, r, kUnit, "m", formats.cell);
    write_number(sheet, r, kPrice, static_cast<double>(trim.unit_price), formats.yen);
    write_formula(sheet, r, kAmount,
                  "ROUND(" + cell_name(r, kQuantity) + "*" + cell_name(r, kPrice) + ",0)",
                  static_cast<double>(trim.amount), formats.yen);
    ++r;
  }
  return r;
}

// 小計 on row `sum` over the amounts above it (a heading's empty cell counts for nothing), the
// tax at the estimate's rate and the total.
void write_totals(lxw_worksheet* sheet, int sum, const Estimate& estimate, const Figures& figures,
                  const Formats& formats) {
  worksheet_write_string(sheet, sum, kPrice, "小計", formats.head);
  write_formula(sheet, sum, kAmount,
                "SUM(" + cell_name(kFirstRow, kAmount) + ":" + cell_name(sum - 1, kAmount) + ")",
                static_cast<double>(figures.subtotal), formats.yen);
  worksheet_write_string(sheet, sum + 1, kUnit, "税率(%)", formats.head);
  write_number(sheet, sum + 1, kRoofs, static_cast<double>(estimate.tax_rate), formats.cell);
  worksheet_write_string(sheet, sum + 1, kPrice, "消費税", formats.head);
  write_formula(
      sheet, sum + 1, kAmount,
      "ROUNDDOWN(" + cell_name(sum, kAmount) + "*" + cell_name(sum + 1, kRoofs) + "/100,0)",
      static_cast<double>(figures.tax), formats.yen);
  worksheet_write_string(sheet, sum + 2, kPrice, "合計", formats.head);
  write_formula(sheet, sum + 2, kAmount,
                cell_name(sum, kAmount) + "+" + cell_name(sum + 1, kAmount),
                static_cast<double>(figures.total), formats.yen);
}

// The columns' widths, and the sheet printed on A4, one page wide however long the table.
void lay_out(lxw_worksheet* sheet) {
  const double widths[] = {6, 24, 30, 10, 8, 10, 14, 14};
  for (int column = kNo; column <= kAmount; ++column)
    worksheet_set_column(sheet, column, column, widths[column], nullptr);
  worksheet_set_paper(sheet, 9);  // A4
  worksheet_set_portrait(sheet);
  worksheet_fit_to_pages(sheet, 1, 0);
}

void write_table(lxw_worksheet* sheet, const Estimate& estimate, const Figures& figures,
                 const OrderSheetCells& order, const Formats& formats, TextWriter& texts) {
  int r = write_lines(sheet, estimate, figures, order, formats, texts);
  r = write_trims(sheet, r, figures, order, formats);
  // A blank row between the lines and the sum: the sum's range is never empty, nor its own cell.
  write_totals(sheet, r + 1, estimate, figures, formats);
  lay_out(sheet);
}

// The rows of one shape under ROOFCALC's csv header.
void write_shape(lxw_worksheet* sheet, const Shape& shape, const Estimate& estimate,
                 const Figures& figures, TextWriter& texts) {
  std::vector<std::string> heads = {"file", "line"};
  for (const Column& c : shape.columns) {
    heads.push_back(c.symbol);
    heads.push_back(std::string(c.symbol) + "_value");
  }
  heads.push_back("error_column");
  heads.push_back("error");
  for (std::size_t column = 0; column < heads.size(); ++column)
    worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(column), heads[column].c_str(),
                           nullptr);
  int r = 1;
  for (std::size_t i = 0; i < estimate.rows.size(); ++i) {
    if (estimate.rows[i].shape != shape.name) continue;
    const nlohmann::json& result = figures.rows[i].result;
    for (std::size_t column = 0; column < heads.size(); ++column) {
      auto found = result.find(heads[column]);
      if (found == result.end()) continue;
      auto c = static_cast<lxw_col_t>(column);
      if (found->is_string())
        texts.write(sheet, r, c, found->get<std::string>(),
                    "rows[" + std::to_string(i) + "]'s " + heads[column]);
      else if (found->is_number())
        worksheet_write_number(sheet, r, c, found->get<double>(), nullptr);
    }
    ++r;
  }
}

}  // namespace

Workbook xlsx_export(const Estimate& estimate, const Figures& figures, const Office& office) {
  std::optional<std::string> path = platform::make_temporary_file("roofweb-xlsx-");
  if (!path) return {};
  lxw_workbook* book = workbook_new(path->c_str());
  if (book == nullptr) {
    std::remove(path->c_str());
    return {};
  }
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  Formats formats = new_formats(book, office);
  TextWriter texts;
  lxw_worksheet* table = workbook_add_worksheet(book, kEstimateSheetName);
  lxw_worksheet* order = workbook_add_worksheet(book, kOrderSheetName);
  // The fields first, so that a text of theirs too long is the one named; then the panels, whose
  // cells the table's formulas name.
  write_fields(table, estimate, office, formats, texts);
  OrderSheetCells order_cells =
      write_order_sheet(order, estimate, figures, count_cells(estimate), bold, texts);
  write_table(table, estimate, figures, order_cells, formats, texts);
  for (const std::string& name : shapes_of(estimate))
    if (const Shape* shape = find_shape(name))
      write_shape(workbook_add_worksheet(book, shape->name), *shape, estimate, figures, texts);
  lxw_error made = workbook_close(book);
  std::ostringstream bytes;
  if (texts.refused.empty()) bytes << std::ifstream(*path, std::ios::binary).rdbuf();
  std::remove(path->c_str());
  if (!texts.refused.empty()) return {std::nullopt, texts.refused};
  if (made != LXW_NO_ERROR) return {};
  return {bytes.str(), ""};
}

}  // namespace roof::estimate
