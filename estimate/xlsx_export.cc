#include "estimate/xlsx_export.h"

#include <xlsxwriter.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "calc/shape_table.h"
#include "estimate/arithmetic.h"
#include "estimate/export_heads.h"
#include "estimate/xlsx_order_sheet.h"
#include "estimate/xlsx_text.h"
#include "platform/temporary_file.h"

namespace roof::estimate {
namespace {

constexpr const char* kEstimateSheetName = "見積";
constexpr int kFirstRow = 7;  // of the rows' table, from 0: row 8 as a spreadsheet counts

void write_fields(lxw_worksheet* sheet, const Estimate& estimate, lxw_format* bold,
                  TextWriter& texts) {
  struct Field {
    const char* head;
    const char* name;  // as the API names it
    const std::string* value;
  };
  const Field fields[] = {{"見積", "name", &estimate.name},
                          {"客先", "client", &estimate.client},
                          {"現場", "site", &estimate.site},
                          {"日付", "date", &estimate.date},
                          {"備考", "notes", &estimate.notes}};
  int row = 0;
  for (const Field& field : fields) {
    worksheet_write_string(sheet, row, 0, field.head, bold);
    texts.write(sheet, row++, 1, *field.value, field.name);
  }
  for (int column = 0; column < static_cast<int>(kTableHeads.size()); ++column)
    worksheet_write_string(sheet, kFirstRow - 1, column, kTableHeads[column], bold);
}

// The table's columns, from A.
enum TableColumn { kNo, kLabel, kShape, kQuantity, kUnit, kRoofs, kPrice, kAmount };

// Each row's count (棟数) as the 発注リスト sheet's formulas name it.
std::vector<std::string> count_cells(const Estimate& estimate) {
  std::vector<std::string> cells;
  for (std::size_t i = 0; i < estimate.rows.size(); ++i)
    cells.push_back(std::string("'") + kEstimateSheetName + "'!" +
                    cell_name(kFirstRow + static_cast<int>(i), kRoofs));
  return cells;
}

void write_number(lxw_worksheet* sheet, int row, int column, double value) {
  worksheet_write_number(sheet, row, static_cast<lxw_col_t>(column), value, nullptr);
}

void write_formula(lxw_worksheet* sheet, int row, int column, const std::string& formula,
                   double value) {
  worksheet_write_formula_num(sheet, row, static_cast<lxw_col_t>(column), ("=" + formula).c_str(),
                              nullptr, value);
}

// What one roof's price is of: its area as a number as the report prints it, or its panels or
// their metres as a formula of its runs on the 発注リスト sheet; nothing for a row that failed.
void write_quantity(lxw_worksheet* sheet, int r, std::size_t i, const EstimateRow& row,
                    const RowFigures& figures, const OrderSheetCells& order) {
  if (figures.failed) return;
  double quantity = static_cast<double>(*thousandths_of(figures.quantity)) / 1000.0;
  const std::string& formula = row.pricing == Pricing::per_panel   ? order.panels[i]
                               : row.pricing == Pricing::per_metre ? order.metres[i]
                                                                   : std::string();
  if (formula.empty())
    write_number(sheet, r, kQuantity, quantity);
  else
    write_formula(sheet, r, kQuantity, formula, quantity);
}

// Each row from kFirstRow, its amount =ROUND(quantity*count*price,0); the next row's number.
int write_rows(lxw_worksheet* sheet, const Estimate& estimate, const Figures& figures,
               const OrderSheetCells& order, TextWriter& texts) {
  int r = kFirstRow;
  for (std::size_t i = 0; i < estimate.rows.size(); ++i, ++r) {
    const EstimateRow& row = estimate.rows[i];
    write_number(sheet, r, kNo, static_cast<double>(i + 1));
    std::string field = "rows[" + std::to_string(i) + "]";
    texts.write(sheet, r, kLabel, row.label, field + ".label");
    texts.write(sheet, r, kShape, row.shape, field + ".shape");
    write_quantity(sheet, r, i, row, figures.rows[i], order);
    worksheet_write_string(sheet, r, kUnit, unit_of(row.pricing), nullptr);
    write_number(sheet, r, kRoofs, static_cast<double>(row.count));
    write_number(sheet, r, kPrice, static_cast<double>(row.unit_price));
    write_formula(sheet, r, kAmount,
                  "ROUND(" + cell_name(r, kQuantity) + "*" + cell_name(r, kRoofs) + "*" +
                      cell_name(r, kPrice) + ",0)",
                  static_cast<double>(figures.rows[i].amount));
  }
  return r;
}

// The three trims from row `r`, each its metres over every roof from the 発注リスト sheet × its
// price per metre; the next row's number.
int write_trims(lxw_worksheet* sheet, int r, const Figures& figures, const OrderSheetCells& order) {
  for (const TrimLine& trim : figures.trims) {
    auto kind = static_cast<int>(trim.kind);
    worksheet_write_string(sheet, r, kLabel, trim_name(trim.kind), nullptr);
    write_formula(sheet, r, kQuantity, order.trims[kind], trim.millimetres / 1000.0);
    worksheet_write_string(sheet, r, kUnit, "m", nullptr);
    write_number(sheet, r, kPrice, static_cast<double>(trim.unit_price));
    write_formula(sheet, r, kAmount,
                  "ROUND(" + cell_name(r, kQuantity) + "*" + cell_name(r, kPrice) + ",0)",
                  static_cast<double>(trim.amount));
    ++r;
  }
  return r;
}

// 小計 on row `sum` over the amounts above it, the tax at the estimate's rate and the total.
void write_totals(lxw_worksheet* sheet, int sum, const Estimate& estimate, const Figures& figures,
                  lxw_format* bold) {
  worksheet_write_string(sheet, sum, kPrice, "小計", bold);
  write_formula(sheet, sum, kAmount,
                "SUM(" + cell_name(kFirstRow, kAmount) + ":" + cell_name(sum - 1, kAmount) + ")",
                static_cast<double>(figures.subtotal));
  worksheet_write_string(sheet, sum + 1, kUnit, "税率(%)", bold);
  write_number(sheet, sum + 1, kRoofs, static_cast<double>(estimate.tax_rate));
  worksheet_write_string(sheet, sum + 1, kPrice, "消費税", bold);
  write_formula(
      sheet, sum + 1, kAmount,
      "ROUNDDOWN(" + cell_name(sum, kAmount) + "*" + cell_name(sum + 1, kRoofs) + "/100,0)",
      static_cast<double>(figures.tax));
  worksheet_write_string(sheet, sum + 2, kPrice, "合計", bold);
  write_formula(sheet, sum + 2, kAmount,
                cell_name(sum, kAmount) + "+" + cell_name(sum + 1, kAmount),
                static_cast<double>(figures.total));
}

void write_table(lxw_worksheet* sheet, const Estimate& estimate, const Figures& figures,
                 const OrderSheetCells& order, lxw_format* bold, TextWriter& texts) {
  int r = write_rows(sheet, estimate, figures, order, texts);
  r = write_trims(sheet, r, figures, order);
  // A blank row between the lines and the sum: the sum's range is never empty, nor its own cell.
  write_totals(sheet, r + 1, estimate, figures, bold);
  worksheet_set_column(sheet, 0, 0, 8, nullptr);
  worksheet_set_column(sheet, 1, kAmount, 14, nullptr);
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

Workbook xlsx_export(const Estimate& estimate, const Figures& figures) {
  std::optional<std::string> path = platform::make_temporary_file("roofweb-xlsx-");
  if (!path) return {};
  lxw_workbook* book = workbook_new(path->c_str());
  if (book == nullptr) {
    std::remove(path->c_str());
    return {};
  }
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  TextWriter texts;
  lxw_worksheet* table = workbook_add_worksheet(book, kEstimateSheetName);
  lxw_worksheet* order = workbook_add_worksheet(book, kOrderSheetName);
  // The fields first, so that a text of theirs too long is the one named; then the panels, whose
  // cells the table's formulas name.
  write_fields(table, estimate, bold, texts);
  OrderSheetCells order_cells =
      write_order_sheet(order, estimate, figures, count_cells(estimate), bold, texts);
  write_table(table, estimate, figures, order_cells, bold, texts);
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
