// An estimate as csv for a spreadsheet: UTF-8 with a byte-order mark, which Japanese Excel needs to
// read it as UTF-8 and not as Shift JIS; lines end with CR LF.
#pragma once

#include <string>

#include "estimate/estimate.h"
#include "estimate/figures.h"

namespace roof::estimate {

// The estimate's fields (見積, 客先, 現場, 日付, 備考, 税率(%)), a blank line, its table of rows
// (No,名称,形状,面積(m2),数量,単価(円/m2),金額(円)) and totals (小計, 消費税, 合計), then for each
// shape in the order it first comes, a blank line, a line with its name, and its rows as ROOFCALC
// --format csv writes them, each row's line its number in the table.
std::string csv_export(const Estimate& estimate, const Figures& figures);

}  // namespace roof::estimate
