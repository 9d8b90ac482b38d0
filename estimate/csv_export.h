// An estimate as csv for a spreadsheet: UTF-8 with a byte-order mark, which Japanese Excel needs to
// read it as UTF-8 and not as Shift JIS; lines end with CR LF.
#pragma once

#include <string>

#include "estimate/estimate.h"
#include "estimate/figures.h"

namespace roof::estimate {

// The estimate's fields (見積, 客先, 現場, 日付, 備考, 税率(%)), a blank line, its table
// (No,名称,形状,数量,単位,棟数,単価(円),金額(円)): a line a roof, its quantity what one roof's
// price is of (its area in m2, its panels 枚 or their metres m); then the three trims (軒先, 棟,
// ケラバ) in metres over every roof, each priced by the metre; then 小計, 消費税 and 合計. A blank
// line and 発注リスト: 働き幅(mm),板長(mm),枚数,総延長(m) a line each; a blank line and 役物: each
// trim's metres. Then for each shape in the order it first comes, a blank line, a line with its
// name, and its rows as ROOFCALC --format csv writes them, each row's line its number in the table.
std::string csv_export(const Estimate& estimate, const Figures& figures);

}  // namespace roof::estimate
