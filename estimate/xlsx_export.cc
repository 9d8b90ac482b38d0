#include "estimate/xlsx_export.h"

#include <xlsxwriter.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "calc/shape_table.h"
#include "estimate/arithmetic.h"
#include "platform/temporary_file.h"

namespace roof::estimate {
namespace {

constexpr int kFirstRow = 7;  // of the rows' table, from 0: row 8 as a spreadsheet counts

// Characters as a spreadsheet counts them: UTF-16 units, two for a character beyond the BMP.
std::size_t spreadsheet_length(std::string_view text) {
  std::size_t units = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++units;  // a character's first byte
    if (c >= 0xF0) ++units;           // of four bytes: a surrogate pair
  }
  return units;
}

bool is_hex(char c) {
  return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}

// `text` with each "_xHHHH_" escaped as "_x005F_xHHHH_", which a spreadsheet reads back as
// "_xHHHH_" itself rather than as the character HHHH. libxlsxwriter escapes control characters
// so, but leaves such runs as they are.
std::string escaped_runs(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "_x") == 0 && i + 6 < text.size() && is_hex(text[i + 2]) &&
        is_hex(text[i + 3]) && is_hex(text[i + 4]) && is_hex(text[i + 5]) && text[i + 6] == '_')
      out += "_x005F";
    out.push_back(text[i]);
  }
  return out;
}

// Writes the workbook's texts whole, or keeps why the first that cannot be was left out.
struct TextWriter {
  std::string refused;

  void write(lxw_worksheet* sheet, int row, int column, const std::string& text,
             const std::string& field, lxw_format* format = nullptr) {
    if (!refused.empty()) return;
    if (text.find('\0') != std::string::npos) {
      refused = field + " holds a NUL character, which a workbook's cell cannot hold";
      return;
    }
    // Counted as written: each escaped run is six characters longer in the file.
    std::string written_text = escaped_runs(text);
    std::size_t length = spreadsheet_length(written_text);
    if (length > kMaxCellCharacters) {
      refused = field + ": " + std::to_string(length) + " characters, where a workbook's cell " +
                "holds at most " + std::to_string(kMaxCellCharacters);
      return;
    }
    lxw_error written =
        worksheet_write_string(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                               written_text.c_str(), format);
    if (written != LXW_NO_ERROR) refused = field + ": " + lxw_strerror(written);
  }
};

std::string cell(int row, int column) {
  std::string reference(1, static_cast<char>('A' + column));
  reference.append(std::to_string(row + 1));
  return reference;
}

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
    std::string amount = "=ROUND(" + cell(r, 3) + "*" + cell(r, 4) + "*" + cell(r, 5) + ",0)";
    worksheet_write_formula_num(sheet, r, 6, amount.c_str(), nullptr,
                                static_cast<double>(figures.rows[i].amount));
  }
  // A blank row between the rows and the sum: the sum's range is never empty, nor its own cell.
  int sum = kFirstRow + rows + 1;
  worksheet_write_string(sheet, sum, 5, "小計", bold);
  std::string subtotal = "=SUM(" + cell(kFirstRow, 6) + ":" + cell(sum - 1, 6) + ")";
  worksheet_write_formula_num(sheet, sum, 6, subtotal.c_str(), nullptr,
                              static_cast<double>(figures.subtotal));
  worksheet_write_string(sheet, sum + 1, 3, "税率(%)", bold);
  worksheet_write_number(sheet, sum + 1, 4, static_cast<double>(estimate.tax_rate), nullptr);
  worksheet_write_string(sheet, sum + 1, 5, "消費税", bold);
  std::string tax = "=ROUNDDOWN(" + cell(sum, 6) + "*" + cell(sum + 1, 4) + "/100,0)";
  worksheet_write_formula_num(sheet, sum + 1, 6, tax.c_str(), nullptr,
                              static_cast<double>(figures.tax));
  worksheet_write_string(sheet, sum + 2, 5, "合計", bold);
  std::string total = "=";
  total.append(cell(sum, 6)).append("+").append(cell(sum + 1, 6));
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
