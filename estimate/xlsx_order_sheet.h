// The workbook's sheet 発注リスト: each roof's panel runs, counted and cut by live formulas of the
// takeoff's own widths, lengths and settings; the order list gathered from them; and the trims of
// every roof. A changed work width, allowance, step or count there recomputes the rest, and the
// estimate's sheet prices its roofs and trims from it.
#pragma once

#include <xlsxwriter.h>

#include <array>
#include <string>
#include <vector>

#include "estimate/estimate.h"
#include "estimate/figures.h"
#include "estimate/xlsx_text.h"

namespace roof::estimate {

inline constexpr const char* kOrderSheetName = "発注リスト";

// What the estimate's sheet takes from the 発注リスト sheet, as its formulas name it.
struct OrderSheetCells {
  // Of each row of the estimate, what one roof's price is of by its panels and by their metres:
  // formulas of its runs' cells, "" for a roof with none.
  std::vector<std::string> panels, metres;
  // Each trim's metres over every roof, in the order of Trim::Kind: '発注リスト'!G20.
  std::array<std::string, 3> trims;
};

// Writes the sheet of the estimate's panels and trims; `count_cells` names each row's count (棟数)
// on the estimate's sheet, which the runs' totals take.
// Runs, from row 3: No, 名称, 部分, 最大幅, 働き幅, 枚数 =ROUNDUP(最大幅/働き幅), 流れ長さ,
// 軒先の出, 棟側の差込, 刻み, 板長 =CEILING(流れ長さ + allowances, 刻み), 棟数, 計枚数, 材料(m2); a
// roof's second run takes its settings from its first. Then 発注リスト (働き幅, 板長, 枚数 by
// SUMIFS of the runs, 総延長) and 役物 (each roof's trims as printed, rounded up to the mm × its
// count; a total of each kind). The divisions and multiples are worked in whole micrometres, so
// that a value on a whole panel or step takes no panel or step more through floating point.
OrderSheetCells write_order_sheet(lxw_worksheet* sheet, const Estimate& estimate,
                                  const Figures& figures,
                                  const std::vector<std::string>& count_cells, lxw_format* bold,
                                  TextWriter& texts);

}  // namespace roof::estimate
