// An estimate as an Excel workbook (.xlsx, through libxlsxwriter): its figures as live formulas.
#pragma once

#include <optional>
#include <string>

#include "estimate/estimate.h"
#include "estimate/figures.h"

namespace roof::estimate {

// The workbook's bytes, or none when it could not be made (no room for its temporary file).
// Sheet 見積: the estimate's fields, then its rows (No, 名称, 形状, 面積(m2), 数量, 単価(円/m2),
// 金額(円)) from row 8, each area a number as the report prints it and each amount the formula
// =ROUND(area*count*price,0); then 小計 =SUM of the amounts, 消費税 =ROUNDDOWN(subtotal*rate/100,0)
// beside the rate, and 合計 = subtotal + tax. Each formula holds its value, computed as the API's.
// Then a sheet a shape, named by it, with ROOFCALC's csv columns: the printed values as text, the
// full ones as numbers, a failing row's error.
std::optional<std::string> xlsx_export(const Estimate& estimate, const Figures& figures);

}  // namespace roof::estimate
