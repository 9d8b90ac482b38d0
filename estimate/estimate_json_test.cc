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

// Each refusal of a body: its English reason, and its code with the field at fault and its bound.
TEST(EstimateJson, RefusalsNameTheFieldAndItsBound) {
  struct Case {
    json body;
    int status;
    const char* code;
    json details;
    const char* reason;  // its start
  };
  json too_many = json::array();
  for (std::size_t i = 0; i <= kMaxEstimateRows; ++i) too_many.push_back({{"shape", "CONEFULL"}});
  const json row = {{"shape", "CONEFULL"}};
  const Case cases[] = {
      {json::array(), 400, "bad_request", json::object(), "the body must be a JSON object"},
      {{{"name", std::string(201, 'x')}},
       400,
       "text_too_long",
       {{"field", "name"}, {"limit", 200}},
       "name must be at most 200 characters"},
      {{{"notes", std::string(4001, 'x')}},
       400,
       "text_too_long",
       {{"field", "notes"}, {"limit", 4000}},
       "notes must be at most 4000 characters"},
      {{{"client", std::string("a\0b", 3)}},
       400,
       "text_nul",
       {{"field", "client"}},
       "client must not hold a NUL character"},
      {{{"site", 5}}, 400, "bad_field", {{"field", "site"}}, "site must be a string"},
      {{{"tax_rate", 101}}, 400, "bad_field", {{"field", "tax_rate"}}, "tax_rate must be a whole"},
      {{{"date", "2026-02-30"}}, 400, "bad_field", {{"field", "date"}}, "date must be a date"},
      {{{"rows", "x"}}, 400, "bad_field", {{"field", "rows"}}, "rows must be an array"},
      {{{"rows", too_many}},
       413,
       "too_many_rows",
       {{"limit", kMaxEstimateRows}},
       "rows must be an array of at most 1000 rows"},
      {{{"rows", {row, 7}}}, 400, "bad_field", {{"field", "rows[1]"}}, "rows[1]: a row must be"},
      {{{"rows", {{{"shape", "DOME"}}}}},
       400,
       "bad_field",
       {{"field", "rows[0].shape"}},
       "rows[0]: shape must name a shape"},
      {{{"rows", {{{"shape", "CONEFULL"}, {"label", std::string(101, 'l')}}}}},
       400,
       "text_too_long",
       {{"field", "rows[0].label"}, {"limit", 100}},
       "rows[0]: label must be at most 100 characters"},
      {{{"rows", {{{"shape", "CONEFULL"}, {"values", {"1", std::string(101, '1')}}}}}},
       400,
       "text_too_long",
       {{"field", "rows[0].values[1]"}, {"limit", 100}},
       "rows[0]: each value must be at most 100 characters"},
      {{{"rows", {{{"shape", "CONEFULL"}, {"values", {1}}}}}},
       400,
       "bad_field",
       {{"field", "rows[0].values[0]"}},
       "rows[0]: each value must be a string"},
      {{{"rows", {{{"shape", "CONEFULL"}, {"count", 0}}}}},
       400,
       "bad_field",
       {{"field", "rows[0].count"}},
       "rows[0]: count must be a whole number from 1 to 1000000"},
  };
  for (const Case& c : cases) {
    Estimate estimate;
    FieldRefusal refusal;
    EXPECT_FALSE(read_estimate(c.body, estimate, refusal)) << c.body.dump().substr(0, 80);
    EXPECT_EQ(refusal.status, c.status) << refusal.reason;
    EXPECT_EQ(refusal.code, c.code) << refusal.reason;
    EXPECT_EQ(refusal.details, c.details) << refusal.reason;
    EXPECT_TRUE(refusal.reason.starts_with(c.reason)) << refusal.reason;
  }
  // A save names the revision it was read at.
  Estimate estimate;
  FieldRefusal refusal;
  std::int64_t revision = 0;
  EXPECT_FALSE(read_estimate(json::object(), estimate, refusal, &revision));
  EXPECT_EQ(refusal.code, "bad_field");
  EXPECT_EQ(refusal.details, (json{{"field", "revision"}}));
  EXPECT_TRUE(read_estimate({{"revision", 3}, {"rows", {row}}}, estimate, refusal, &revision));
  EXPECT_EQ(revision, 3);
}

}  // namespace
}  // namespace roof::estimate
