// An estimate as an Excel workbook (.xlsx, through libxlsxwriter): its figures as live formulas.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "estimate/estimate.h"
#include "estimate/figures.h"
#include "estimate/office.h"

namespace roof::estimate {

// The most characters of a cell's text, as a spreadsheet counts them (UTF-16 units).
inline constexpr std::size_t kMaxCellCharacters = 32767;

// A workbook as xlsx_export made it, or why it made none.
struct Workbook {
  std::optional<std::string> bytes;  // none: refused, or no room for its temporary file
  // A text of the estimate that no cell holds whole, longer than kMaxCellCharacters or with a
  // NUL in it: the field and the bound, as "notes: 40000 characters, ...". Empty if none.
  std::string refused;
};

// The workbook's bytes; none, with `refused` set, when a text would not be kept whole, or none
// when it could not be made (no room for its temporary file).
// Sheet 見積, printed on A4 one page wide, in 游ゴシック: the quote's fields in A1:B9 (見積番号,
// 見積, 客先 with its honorific, 現場, 日付 and 有効期限 as dates in the office's style, 支払条件,
// 工期, 備考) and the issuer's in F1:G6 (会社名, 住所, TEL, FAX, 担当者, 登録番号); then the table,
// ruled (No, 名称, 形状, 数量, 単位, 棟数, 単価(円), 金額(円), yen with thousands separators), a
// line a row from row 12 in its order, numbered by its place: a roof with its shape's clean name
// (「（頂部を除く）」 after it when priced without the crown), the quantity one roof's price is of
// (its area as a number as the report prints it, or its panels or their metres as a formula of
// its runs on the 発注リスト sheet) and its amount =ROUND(quantity*count*price,0); an item with
// its own quantity, unit and price and =ROUND(quantity*price,0); a heading its text alone, bold,
// unnumbered. Then the three trims (軒先, 棟, ケラバ), their metres the 発注リスト's totals × their
// price; then 小計 =SUM of the amounts, 消費税 =ROUNDDOWN(subtotal*rate/100,0) beside the rate,
// and 合計 = subtotal + tax.
// Sheet 発注リスト (xlsx_order_sheet.h): each roof's runs, the order list and the trims, live.
// Each formula holds its value, computed as the API's.
// Then a sheet a shape, named by ROOFCALC's name of it, with ROOFCALC's csv columns: the printed
// values as text, the full ones as numbers, a failing row's error. Every text is kept as it is: a
// spreadsheet reads "_x0041_" in a cell as "A", so such a run is written escaped
// ("_x005F_x0041_", six characters more toward the bound), and reads back as it was.
Workbook xlsx_export(const Estimate& estimate, const Figures& figures, const Office& office);

}  // namespace roof::estimate
