#include "estimate/export_heads.h"

#include <algorithm>
#include <string_view>

#include "calc/shape_table.h"
#include "platform/encoding.h"

namespace roof::estimate {
namespace {

// Whether the shape prints its area twice, without the crown and with it (S1 and S2).
bool prints_two_areas(const Shape& shape) {
  return std::count_if(shape.columns.begin(), shape.columns.end(),
                       [](const Column& c) { return std::string_view(c.unit) == "m2"; }) >= 2;
}

}  // namespace

std::string shape_title_of(const EstimateRow& row) {
  if (row.kind != LineKind::roof) return {};
  const Shape* shape = find_shape(row.shape);
  if (shape == nullptr) return row.shape;
  // The titles are kept in the reports' encoding, as the console prints them.
  std::string title = platform::utf8_of(shape->title);
  if (row.pricing == Pricing::per_m2 && !row.crown && prints_two_areas(*shape))
    title += "（頂部を除く）";
  return title;
}

std::array<IssuerLine, 6> issuer_lines(const Office& office) {
  return {{{"会社名", "company", &office.company},
           {"住所", "address", &office.address},
           {"TEL", "tel", &office.tel},
           {"FAX", "fax", &office.fax},
           {"担当者", "person", &office.person},
           {"登録番号", "registration", &office.registration}}};
}

}  // namespace roof::estimate
