#include "estimate/xlsx_export.h"

#include <xlsxwriter.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "calc/shape_table.h"
#include "estimate/arithmetic.h"
#include "estimate/xlsx_text.h"
#include "platform/temporary_file.h"

namespace roof::estimate {
namespace {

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
  const char* heads[] = {"No", "名称", "形状", "面積(m2)", "数量", "単価(円/m2)", "金額(円)"};
  for (int column = 0; column < 7; ++column)
    worksheet_write_string(sheet, kFirstRow - 1, column, heads[column], bold);
}

void write_table(lxw_worksheet* sheet, const Estimate& estimate, const Figures& figures,
                 lxw_format* bold, TextWriter& texts) {
  write_fields(sheet, estimate, bold, texts);
  int rows = static_cast<int>(estimate.rows.size());
  for (int i = 0; i < rows; ++i) {
    const EstimateRow& row = estimate.rows[i];
    int r = kFirstRow + i;
    worksheet_write_number(sheet, r, 0, i + 1, nullptr);
    std::string field = "rows[" + std::to_string(i) + "]";
    texts.write(sheet, r, 1, row.label, field + ".label");
    texts.write(sheet, r, 2, row.shape, field + ".shape");
    if (!figures.rows[i].failed)
      worksheet_write_number(sheet, r, 3, *thousandths_of(figures.rows[i].area) / 1000.0, nullptr);
    worksheet_write_number(sheet, r, 4, static_cast<double>(row.count), nullptr);
    worksheet_write_number(sheet, r, 5, static_cast<double>(row.unit_price), nullptr);
    std::string amount =
        "=ROUND(" + cell_name(r, 3) + "*" + cell_name(r, 4) + "*" + cell_name(r, 5) + ",0)";
    worksheet_write_formula_num(sheet, r, 6, amount.c_str(), nullptr,
                                static_cast<double>(figures.rows[i].amount));
  }
  // A blank row between the rows and the sum: the sum's range is never empty, nor its own cell.
  int sum = kFirstRow + rows + 1;
  worksheet_write_string(sheet, sum, 5, "小計", bold);
  std::string subtotal = "=SUM(" + cell_name(kFirstRow, 6) + ":" + cell_name(sum - 1, 6) + ")";
  worksheet_write_formula_num(sheet, sum, 6, subtotal.c_str(), nullptr,
                              static_cast<double>(figures.subtotal));
  worksheet_write_string(sheet, sum + 1, 3, "税率(%)", bold);
  worksheet_write_number(sheet, sum + 1, 4, static_cast<double>(estimate.tax_rate), nullptr);
  worksheet_write_string(sheet, sum + 1, 5, "消費税", bold);
  std::string tax = "=ROUNDDOWN(" + cell_name(sum, 6) + "*" + cell_name(sum + 1, 4) + "/100,0)";
  worksheet_write_formula_num(sheet, sum + 1, 6, tax.c_str(), nullptr,
                              static_cast<double>(figures.tax));
  worksheet_write_string(sheet, sum + 2, 5, "合計", bold);
  std::string total = "=";
  total.append(cell_name(sum, 6)).append("+").append(cell_name(sum + 1, 6));
  worksheet_write_formula_num(sheet, sum + 2, 6, total.c_str(), nullptr,
                              static_cast<double>(figures.total));
  worksheet_set_column(sheet, 0, 0, 8, nullptr);
  worksheet_set_column(sheet, 1, 6, 14, nullptr);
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
  write_table(workbook_add_worksheet(book, "見積"), estimate, figures, bold, texts);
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
