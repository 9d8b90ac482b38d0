// An estimate as csv for a spreadsheet: UTF-8 with a byte-order mark, which Japanese Excel needs to
// read it as UTF-8 and not as Shift JIS; lines end with CR LF.
#pragma once

#include <string>

#include "estimate/estimate.h"
#include "estimate/figures.h"
#include "estimate/office.h"

namespace roof::estimate {

// The estimate's fields (見積, 見積番号, 客先, 敬称, 現場, 日付 and 有効期限 as YYYY-MM-DD,
// 支払条件, 工期, 備考, 税率(%)), a blank line, the issuer's (会社名, 住所, TEL, FAX, 担当者,
// 登録番号), a blank line, its table (No,名称,形状,数量,単位,棟数,単価(円),金額(円)): a line a row
// in its order, numbered by its place. A roof with its shape's clean name (（頂部を除く） after it
// when priced without the crown) and its quantity what one roof's price is of (its area in m2, its
// panels 枚 or their metres m); an item with its quantity, unit, price and amount, no count; a
// heading its text alone. Then the three trims (軒先, 棟, ケラバ) in metres over every roof, each
// priced by the metre; then 小計, 消費税 and 合計. A blank line and 発注リスト:
// 働き幅(mm),板長(mm),枚数,総延長(m) a line each; a blank line and 役物: each trim's metres. Then
// for each shape in the order it first comes, a blank line, a line with ROOFCALC's name of it, and
// its rows as ROOFCALC --format csv writes them, each row's line its number in the table.
std::string csv_export(const Estimate& estimate, const Figures& figures, const Office& office);

}  // namespace roof::estimate
