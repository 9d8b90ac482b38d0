// The estimate as the API sends it: the text written member by member is the dump of the document
// that the library builds of it, byte for byte, for every shape's figures and for texts that JSON
// escapes.
#include "estimate/estimate_json.h"

#include <gtest/gtest.h>

#include "calc/shape_table.h"
#include "tests/roofcalc_cases.h"

namespace roof::estimate {
namespace {

using nlohmann::json;

// The estimate built as a document by the library, member by member as the API names them: what
// the text must be the dump of.
json row_json(const EstimateRow& row, const RowFigures& figures) {
  return {{"shape", row.shape},       {"values", row.values},         {"label", row.label},
          {"count", row.count},       {"unit_price", row.unit_price}, {"area", figures.area},
          {"amount", figures.amount}, {"error", figures.error}};
}

json estimate_document(const Estimate& estimate, const Figures& figures) {
  json rows = json::array();
  for (std::size_t i = 0; i < estimate.rows.size(); ++i)
    rows.push_back(row_json(estimate.rows[i], figures.rows[i]));
  return {{"id", estimate.id},
          {"revision", estimate.revision},
          {"name", estimate.name},
          {"client", estimate.client},
          {"site", estimate.site},
          {"date", estimate.date},
          {"notes", estimate.notes},
          {"tax_rate", estimate.tax_rate},
          {"updated", estimate.updated},
          {"rows", rows},
          {"subtotal", figures.subtotal},
          {"tax", figures.tax},
          {"total", figures.total}};
}

Estimate with_texts(const std::string& text) {
  Estimate estimate;
  estimate.id = 9007199254740991;
  estimate.revision = 12;
  estimate.name = text;
  estimate.client = "山田工務店 " + text;
  estimate.site = text + "横浜";
  estimate.date = "2026-12-21";
  estimate.notes = text + "\n足場別途";
  estimate.tax_rate = 100;
  estimate.updated = "2026-12-21T04:50:12Z";
  return estimate;
}

TEST(EstimateJson, TheWrittenTextIsTheDocumentsDump) {
  // Every worked example of every shape, with a row that fails and one of no shape.
  Estimate priced = with_texts("全形状");
  for (const Shape* shape : all_shapes()) {
    for (const roof_test::RoofCase& c : roof_test::roof_cases())
      if (c.shape == shape->name) priced.rows.push_back({c.shape, c.typed, "北棟", 3, 2345});
    priced.rows.push_back({shape->name, {"0", "\"1\"", "１"}, "失敗", 1, 100'000'000});
  }
  priced.rows.push_back({"NOSHAPE", {}, "", 1'000'000, 0});
  Figures figures = figures_of(priced, Results::not_kept);
  EXPECT_EQ(estimate_json_text(priced, figures), estimate_document(priced, figures).dump());

  // Texts that JSON escapes, and none at all; an estimate with no rows.
  for (const std::string& text :
       {std::string(), std::string("\"quoted\" \\ back/slash"), std::string("\t\r\b\f\x01\x1f\x7f"),
        std::string("😀 ｶﾅ 漢字"), std::string(1, '\0') + "after a NUL"}) {
    Estimate estimate = with_texts(text);
    EXPECT_EQ(estimate_json_text(estimate, {}), estimate_document(estimate, {}).dump()) << text;
    estimate.rows = {{"CONEFULL", {text, "1200", "90"}, text, 2, 3500}};
    Figures one = figures_of(estimate, Results::not_kept);
    EXPECT_EQ(estimate_json_text(estimate, one), estimate_document(estimate, one).dump()) << text;
  }
}

}  // namespace
}  // namespace roof::estimate
