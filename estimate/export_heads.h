// The heads and names that the estimate's csv and its workbook both write, said once so that the
// two files read alike.
#pragma once

#include <array>

#include "calc/takeoff.h"
#include "estimate/estimate.h"

namespace roof::estimate {

// The table of the rows and the trims: what one roof's price is of, its unit and the roofs alike.
inline constexpr std::array<const char*, 8> kTableHeads = {"No",   "名称", "形状",     "数量",
                                                           "単位", "棟数", "単価(円)", "金額(円)"};

// The order list (発注リスト): panels of one work width and length over every roof.
inline constexpr std::array<const char*, 4> kOrderHeads = {"働き幅(mm)", "板長(mm)", "枚数",
                                                           "総延長(m)"};

// The unit of a row's quantity by its pricing: "m2", "枚" or "m".
inline const char* unit_of(Pricing pricing) {
  constexpr const char* kUnits[] = {"m2", "枚", "m"};
  return kUnits[static_cast<int>(pricing)];
}

// The trim's name on its line: 軒先, 棟 or ケラバ.
inline const char* trim_name(Trim::Kind kind) {
  constexpr const char* kNames[] = {"軒先", "棟", "ケラバ"};
  return kNames[static_cast<int>(kind)];
}

}  // namespace roof::estimate
