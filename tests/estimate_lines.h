// Estimates priced by hand for the tests of the figures and of the exports that write them: one
// of every kind of line, and one of roofs priced by the m², the panel and the metre with their
// trims (estimate/takeoff_figures_test.cc works its figures); and the office that issues them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "estimate/estimate.h"
#include "estimate/office.h"

namespace roof_test {

inline roof::estimate::EstimateRow item_line(const char* label, std::int64_t hundredths,
                                             const char* unit, std::int64_t unit_price) {
  roof::estimate::EstimateRow row;
  row.kind = roof::estimate::LineKind::item;
  row.label = label;
  row.hundredths = hundredths;
  row.unit = unit;
  row.unit_price = unit_price;
  return row;
}

inline roof::estimate::EstimateRow heading_line(const char* label) {
  roof::estimate::EstimateRow row;
  row.kind = roof::estimate::LineKind::heading;
  row.label = label;
  return row;
}

// In its order: a heading (with a comma, for the csv to quote); the cone 7.613 × 3500 = 26645.5 ->
// 26646; the cap by its area without the crown, 20.089 × 2 × 1001 = 40218.178 -> 40218; a
// heading; 足場 12.5 m2 × 1250 = 15625; 運搬 0.25 × 1002 = 250.5 -> 251; and a discount of
// 0.5 × -1001 = -500.5 -> -501, rounded away from 0 as its mirror, its unit with a comma. The
// trims unpriced (the roofs' as in the tests' other estimates): 82239, tax 8223, 90462.
inline roof::estimate::Estimate every_kind_of_line() {
  roof::estimate::EstimateRow cap = {"CAPFULL", {"5000", "1000", "0.05", "90"}, "南棟", 2, 1001};
  cap.crown = false;
  roof::estimate::Estimate estimate;
  estimate.rows = {heading_line("屋根工事, 板金"),
                   {"CONEFULL", {"3000", "1200", "90"}, "北棟", 1, 3500},
                   cap,
                   heading_line("仮設工事"),
                   item_line("足場", 1250, "m2", 1250),
                   item_line("運搬", 25, "式", 1002),
                   item_line("値引き", 50, "式, 一括", -1001)};
  return estimate;
}

// Two vaults of 2 × 55 panels of 4490 mm by the panel, a cone of 27 panels of 3240 mm by the
// metre and the same cone by its area; eaves and ridge priced by the metre.
inline roof::estimate::Estimate takeoff_job() {
  using roof::estimate::Pricing;
  const std::vector<std::string> vault = {"5000", "1000", "10000", "3000", "0.05"};
  const std::vector<std::string> cone = {"3000", "1200", "90"};
  roof::estimate::Estimate estimate;
  estimate.rows = {{"VLTFULL", vault, "倉庫", 2, 1500, Pricing::per_panel},
                   {"CONEFULL", cone, "塔", 1, 800, Pricing::per_metre},
                   {"CONEFULL", cone, "塔", 1, 3500, Pricing::per_m2}};
  estimate.trim_prices = {1200, 800, 0};
  return estimate;
}

// An office with every setting but its seal, its registration number a valid one.
inline roof::estimate::Office issuer() {
  roof::estimate::Office office;
  office.company = "山田板金工業株式会社";
  office.address = "神奈川県横浜市中区1-2-3";
  office.tel = "045-000-0000";
  office.fax = "045-000-0001";
  office.person = "山田 太郎";
  office.registration = "T7000012050002";
  return office;
}

}  // namespace roof_test
