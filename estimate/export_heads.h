// The heads and names that the estimate's csv and its workbook both write, said once so that the
// two files read alike.
#pragma once

#include <array>
#include <string>

#include "calc/takeoff.h"
#include "estimate/estimate.h"
#include "estimate/office.h"

namespace roof::estimate {

// The table of the lines and the trims: what one roof's price is of, its unit and the roofs alike.
inline constexpr std::array<const char*, 8> kTableHeads = {"No",   "名称", "形状",     "数量",
                                                           "単位", "棟数", "単価(円)", "金額(円)"};

// The order list (発注リスト): panels of one work width and length over every roof.
inline constexpr std::array<const char*, 4> kOrderHeads = {"働き幅(mm)", "板長(mm)", "枚数",
                                                           "総延長(m)"};

// The unit of a roof's quantity by its pricing: "m2", "枚" or "m".
inline const char* unit_of(Pricing pricing) {
  constexpr const char* kUnits[] = {"m2", "枚", "m"};
  return kUnits[static_cast<int>(pricing)];
}

// The unit of a line's quantity: a roof's by its pricing, an item's as typed, none for a heading.
inline std::string unit_of(const EstimateRow& row) {
  if (row.kind == LineKind::roof) return unit_of(row.pricing);
  return row.kind == LineKind::item ? row.unit : std::string();
}

// The trim's name on its line: 軒先, 棟 or ケラバ.
inline const char* trim_name(Trim::Kind kind) {
  constexpr const char* kNames[] = {"軒先", "棟", "ケラバ"};
  return kNames[static_cast<int>(kind)];
}

// A roof's shape as the quote names it, in UTF-8: its clean name (円錐屋根（完全円錐）), then
// 「（頂部を除く）」 when it is priced by an area the shape prints without and with the crown and
// takes it without. ROOFCALC's name of a shape the suite does not know; "" for an item or a
// heading.
std::string shape_title_of(const EstimateRow& row);

// The issuer's lines of a quote, in order, each its head and the office's text.
struct IssuerLine {
  const char* head;  // 会社名
  const char* name;  // as the API names it: "company"
  const std::string* text;
};
std::array<IssuerLine, 6> issuer_lines(const Office& office);

}  // namespace roof::estimate
