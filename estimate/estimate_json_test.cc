// The estimate as the API sends it: the text written member by member is the dump of the document
// that the library builds of it, byte for byte, for every shape's figures and for texts that JSON
// escapes. And as the API takes it: each body it refuses with its reason, the bounds of its texts
// in characters, and an estimate read back from the text written of it.
#include "estimate/estimate_json.h"

#include <gtest/gtest.h>

#include "calc/shape_table.h"
#include "estimate/arithmetic.h"
#include "tests/roofcalc_cases.h"

namespace roof::estimate {
namespace {

using nlohmann::json;

// The estimate built as a document by the library, member by member as the API names them: what
// the text must be the dump of.
json choices(const TakeoffChoices& c) {
  // Spells the settings out instead of using the table in estimate_json.cc, so a wrong name or a
  // wrong member there shows up as a difference.
  json object = json::object();
  // Each test asks whether the setting is named, not whether it is non-zero: an allowance of 0 is
  // still written.
  if (c.work_width) object["work_width"] = *c.work_width;
  if (c.allowance_eaves) object["allowance_eaves"] = *c.allowance_eaves;
  if (c.allowance_ridge) object["allowance_ridge"] = *c.allowance_ridge;
  if (c.length_step) object["length_step"] = *c.length_step;
  return object;
}

json row_json(const EstimateRow& row, const RowFigures& figures) {
  // The members may stand in any order, since the library sorts the keys. The panels come from
  // takeoff_json, the same function the writer calls, so the comparison shows where they are
  // placed but does not check what takeoff_json itself puts in them.
  return {{"shape", row.shape},
          {"values", row.values},
          {"label", row.label},
          {"count", row.count},
          {"unit_price", row.unit_price},
          {"pricing", pricing_name(row.pricing)},
          {"kind", kind_name(row.kind)},
          {"crown", row.crown},
          {"unit", row.unit},
          {"takeoff", choices(row.takeoff)},
          {"area", figures.area},
          {"quantity", figures.quantity},
          {"panels", figures.takeoff ? takeoff_json(*figures.takeoff) : json()},
          {"amount", figures.amount},
          {"error", figures.error}};
}

// A copy of the names kept apart from kTrimNames and indexed by the value of Trim::Kind, so a trim
// renamed or moved in one place alone makes the texts differ.
const char* const kTrims[] = {"eaves", "ridge", "verge"};

json estimate_document(const Estimate& estimate, const Figures& figures) {
  // Explicit arrays, because a default json is null and an estimate with no rows must show [] for
  // all three.
  json rows = json::array(), trims = json::array(), order = json::array();
  // Pairs each row with the figures at the same index, as the writer does.
  for (std::size_t i = 0; i < estimate.rows.size(); ++i)
    rows.push_back(row_json(estimate.rows[i], figures.rows[i]));
  for (const TrimLine& t : figures.trims)
    trims.push_back({{"kind", kTrims[static_cast<int>(t.kind)]},
                     {"length", metres_text(t.millimetres)},
                     {"unit_price", t.unit_price},
                     {"amount", t.amount}});
  for (const OrderLine& o : figures.order)
    order.push_back({{"work_width", o.work_width_mm},
                     {"length", o.length_mm},
                     {"count", o.count},
                     {"total_length", metres_text(o.millimetres)}});
  // Left in an order that is not sorted: the dump sorts it, while estimate_json_text has to be
  // sorted by hand. A field added to the API has to be added to both.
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
          {"takeoff", choices(estimate.takeoff)},
          {"trim_prices",
           {{"eaves", estimate.trim_prices[0]},
            {"ridge", estimate.trim_prices[1]},
            {"verge", estimate.trim_prices[2]}}},
          {"trims", trims},
          {"order_list", order},
          {"subtotal", figures.subtotal},
          {"tax", figures.tax},
          {"total", figures.total},
          {"honorific", estimate.honorific},
          {"valid_until", estimate.valid_until},
          {"payment_terms", estimate.payment_terms},
          {"construction_period", estimate.construction_period},
          {"quote_number", estimate.quote_number}};
}

Estimate with_texts(const std::string& text) {
  Estimate estimate;
  // 2^53 - 1, far beyond 32 bits, so an id narrowed on its way to the text would come out
  // different.
  estimate.id = 9007199254740991;
  estimate.revision = 12;
  estimate.name = text;
  // The text is put at the end, at the start and before a line break in different fields, so that
  // characters to be escaped meet both the quotes and multi-byte characters.
  estimate.client = "山田工務店 " + text;
  estimate.site = text + "横浜";
  estimate.date = "2026-12-21";
  estimate.notes = text + "\n足場別途";
  estimate.tax_rate = 100;
  estimate.updated = "2026-12-21T04:50:12Z";
  estimate.honorific = "様";
  estimate.valid_until = "2027-01-20";
  estimate.payment_terms = text + "月末締め翌月末払い";
  estimate.construction_period = "約10日 " + text;
  estimate.quote_number = "2026-0042";
  return estimate;
}

// Compares whole strings, so a key out of order, a stray comma, a missing member or a different
// escape each fail it.
TEST(EstimateJson, TheWrittenTextIsTheDocumentsDump) {
  // Every worked example of every shape by each pricing, some with settings of their own, with a
  // row that fails and one of no shape; trims priced and a step for all.
  Estimate priced = with_texts("全形状");
  priced.takeoff.length_step = 5;
  // A price of 0 for the verge stands beside two that are set, so both cases are written.
  priced.trim_prices = {1200, 800, 0};
  int k = 0;
  for (const Shape* shape : all_shapes()) {
    // The list is evaluated from left to right, so k has already been raised when k % 2 is read.
    // Rows take pricings 0, 1, 2, 0, 1, 2 and have settings, none, settings, none, settings, none:
    // six rows cover every pairing of the three pricings with and without settings.
    for (const roof_test::RoofCase& c : roof_test::roof_cases())
      if (c.shape == shape->name)
        priced.rows.push_back(
            {c.shape, c.typed, "北棟", 3, 2345, static_cast<Pricing>(k++ % 3),
             k % 2 ? TakeoffChoices{455, std::nullopt, 50, std::nullopt} : TakeoffChoices{}});
    // One row for each shape with values it cannot use. The second holds quotes that must be
    // escaped inside the list, and the third is a full-width digit, three bytes in UTF-8.
    priced.rows.push_back({shape->name, {"0", "\"1\"", "１"}, "失敗", 1, 100'000'000});
  }
  priced.rows.push_back({"NOSHAPE", {}, "", 1'000'000, 0});
  // A heading, an item and a discount among the roofs; a roof by its area without the crown.
  priced.rows.insert(priced.rows.begin(),
                     {"", {}, "屋根工事", 1, 0, Pricing::per_m2, {}, LineKind::heading});
  // The first 1250 is the unit price and the second the quantity in hundredths, 12.5 m2.
  priced.rows.push_back(
      {"", {}, "足場", 1, 1250, Pricing::per_m2, {}, LineKind::item, true, 1250, "m2"});
  // A quantity of 100 hundredths is 1, and the price is below 0, so negative numbers go through
  // the writer too.
  priced.rows.push_back(
      {"", {}, "値引き", 1, -30000, Pricing::per_m2, {}, LineKind::item, true, 100, "式"});
  // The heading was inserted at the front, so index 1 is the first roof and not the second row
  // built.
  priced.rows[1].crown = false;
  // Worked out once, after the last change to the rows, and handed to both sides, so a difference
  // can come only from the writing.
  Figures figures = figures_of(priced, Results::not_kept);
  EXPECT_EQ(estimate_json_text(priced, figures), estimate_document(priced, figures).dump());

  // Texts that JSON escapes, and none at all; an estimate with no rows.
  for (const std::string& text :
       {std::string(), std::string("\"quoted\" \\ back/slash"), std::string("\t\r\b\f\x01\x1f\x7f"),
        std::string("😀 ｶﾅ 漢字"), std::string(1, '\0') + "after a NUL"}) {
    // Characters below 0x20 must be escaped, the NUL among them, while 0x7f and the multi-byte
    // texts are written as they are. read_estimate refuses a NUL, but the writer still has to cope
    // with one.
    Estimate estimate = with_texts(text);
    // Empty figures are enough here because the estimate has no rows, so figures.rows is not
    // indexed.
    EXPECT_EQ(estimate_json_text(estimate, {}), estimate_document(estimate, {}).dump()) << text;
    // Puts the text into a value and the label as well, fields that are written once for each row.
    estimate.rows = {{"CONEFULL", {text, "1200", "90"}, text, 2, 3500}};
    Figures one = figures_of(estimate, Results::not_kept);
    EXPECT_EQ(estimate_json_text(estimate, one), estimate_document(estimate, one).dump()) << text;
  }
}

// A text of `n` times `character`.
std::string times(std::size_t n, const std::string& character) {
  // Counts repetitions, not bytes: 201 times "山" is 201 characters but 603 bytes, which tells a
  // bound in characters from one in bytes.
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text += character;
  return text;
}

// A body of one row: CONEFULL's worked example with `fields` over it.
json with_row(const json& fields) {
  json row = {{"shape", "CONEFULL"}, {"values", {"3000", "1200", "90"}}};
  // update() replaces members of the same name and adds the others, so a case names only what it
  // changes, and the rest of the row stays valid.
  row.update(fields);
  // The revision is needed because read_estimate checks it before the rows; without it these cases
  // would be refused for the revision and never reach the row.
  return {{"revision", 1}, {"rows", {row}}};
}

// A saved estimate's body: the read revision and `fields`.
json saved(json fields) {
  // Any revision from 1 up would do. It keeps a missing revision from hiding the faults that are
  // looked for after it.
  fields["revision"] = 3;
  return fields;
}

TEST(EstimateJson, ABodyThatIsNoEstimateIsRefusedWithItsReason) {
  // Built by length, since the literal "\0" would make an empty string and adding it to a text
  // would change nothing.
  const std::string nul(1, '\0');
  // Each body holds one fault, because reading stops at the first. Some look valid at a glance: a
  // tax rate of 10.0 is whole but a float in JSON, and 2100 divides by 4 but is no leap year.
  // "2026-01-011" has 11 characters and so fails on length, while the date in full-width digits
  // has just 10 and fails as a date. A row that is an empty object is refused for its shape, which
  // shows that a row without a kind is a roof.
  struct Case {
    json body;
    std::string error;
  } cases[] = {
      {json::array(), "the body must be a JSON object: an estimate"},
      {"山田邸", "the body must be a JSON object: an estimate"},
      {saved({{"name", 7}}), "name must be a string"},
      {saved({{"client", nullptr}}), "client must be a string"},
      {saved({{"notes", {"a"}}}), "notes must be a string"},
      {saved({{"name", times(201, "山")}}), "name must be at most 200 characters"},
      {saved({{"client", times(201, "a")}}), "client must be at most 200 characters"},
      {saved({{"site", times(201, "浜")}}), "site must be at most 200 characters"},
      {saved({{"notes", times(4001, "足")}}), "notes must be at most 4000 characters"},
      {saved({{"name", "山田" + nul + "邸"}}), "name must not hold a NUL character"},
      {saved({{"notes", nul}}), "notes must not hold a NUL character"},
      {saved({{"date", "2026-02-29"}}), "date must be a date as YYYY-MM-DD, or empty"},
      {saved({{"date", "2100-02-29"}}), "date must be a date as YYYY-MM-DD, or empty"},
      {saved({{"date", "2026-13-01"}}), "date must be a date as YYYY-MM-DD, or empty"},
      {saved({{"date", "2026-04-31"}}), "date must be a date as YYYY-MM-DD, or empty"},
      {saved({{"date", "2026-00-10"}}), "date must be a date as YYYY-MM-DD, or empty"},
      {saved({{"date", "2026-1-01"}}), "date must be a date as YYYY-MM-DD, or empty"},
      {saved({{"date", "2026/01/01"}}), "date must be a date as YYYY-MM-DD, or empty"},
      {saved({{"date", "２０２６-01-01"}}), "date must be a date as YYYY-MM-DD, or empty"},
      {saved({{"date", "2026-01-011"}}), "date must be at most 10 characters"},
      {saved({{"tax_rate", 101}}), "tax_rate must be a whole number from 0 to 100"},
      {saved({{"tax_rate", -1}}), "tax_rate must be a whole number from 0 to 100"},
      {saved({{"tax_rate", 10.5}}), "tax_rate must be a whole number from 0 to 100"},
      {saved({{"tax_rate", 10.0}}), "tax_rate must be a whole number from 0 to 100"},
      {saved({{"tax_rate", "10"}}), "tax_rate must be a whole number from 0 to 100"},
      {saved({{"tax_rate", true}}), "tax_rate must be a whole number from 0 to 100"},
      {json::object(), "revision must name the revision the estimate was read at"},
      {{{"revision", 0}}, "revision must be a whole number from 1 to 9223372036854775807"},
      {{{"revision", "1"}}, "revision must be a whole number from 1 to 9223372036854775807"},
      {saved({{"rows", "CONEFULL"}}), "rows must be an array of at most 1000 rows"},
      {saved({{"rows", json::array({json::object()})}}),
       "rows[0]: shape must name a shape, as ROOFCALC takes it"},
      {saved({{"rows", json::array({json::array()})}}), "rows[0]: a row must be an object"},
      {with_row({{"shape", "TENT"}}), "rows[0]: shape must name a shape, as ROOFCALC takes it"},
      {with_row({{"shape", 1}}), "rows[0]: shape must name a shape, as ROOFCALC takes it"},
      {with_row({{"values", "3000"}}), "rows[0]: values must be an array of at most 16 strings"},
      {with_row({{"values", json(std::vector<std::string>(17, "1"))}}),
       "rows[0]: values must be an array of at most 16 strings"},
      {with_row({{"values", {3000}}}), "rows[0]: each value must be a string, as typed"},
      {with_row({{"values", {"3000", times(101, "1"), "90"}}}),
       "rows[0]: each value must be at most 100 characters"},
      {with_row({{"values", {"3000" + nul, "1200", "90"}}}),
       "rows[0]: each value must not hold a NUL character"},
      {with_row({{"label", 1}}), "rows[0]: label must be a string"},
      {with_row({{"label", times(101, "棟")}}), "rows[0]: label must be at most 100 characters"},
      {with_row({{"label", "北" + nul}}), "rows[0]: label must not hold a NUL character"},
      {with_row({{"count", 0}}), "rows[0]: count must be a whole number from 1 to 1000000"},
      {with_row({{"count", 1000001}}), "rows[0]: count must be a whole number from 1 to 1000000"},
      {with_row({{"count", 2.5}}), "rows[0]: count must be a whole number from 1 to 1000000"},
      {with_row({{"unit_price", "3500"}}),
       "rows[0]: unit_price must be a whole number from 0 to 100000000"},
      {with_row({{"unit_price", -1}}),
       "rows[0]: unit_price must be a whole number from 0 to 100000000"},
      {with_row({{"unit_price", 100000001}}),
       "rows[0]: unit_price must be a whole number from 0 to 100000000"},
      // 2^64 - 1, which no int64 holds.
      {with_row({{"unit_price", 18446744073709551615u}}),
       "rows[0]: unit_price must be a whole number from 0 to 100000000"},
      {with_row({{"pricing", "tsubo"}}), "rows[0]: pricing must be \"m2\", \"panel\" or \"metre\""},
      {with_row({{"pricing", 1}}), "rows[0]: pricing must be \"m2\", \"panel\" or \"metre\""},
      {with_row({{"takeoff", 455}}), "rows[0]: takeoff must be an object of settings"},
      {with_row({{"takeoff", {{"width", 455}}}}), "rows[0]: takeoff has no setting width"},
      {with_row({{"takeoff", {{"work_width", 0}}}}), "rows[0]: takeoff.work_width must be above 0"},
      {with_row({{"takeoff", {{"length_step", -1}}}}),
       "rows[0]: takeoff.length_step must be above 0"},
      {with_row({{"takeoff", {{"allowance_eaves", -0.001}}}}),
       "rows[0]: takeoff.allowance_eaves must not be below 0"},
      {with_row({{"takeoff", {{"allowance_ridge", 1e6 + 1}}}}),
       "rows[0]: takeoff.allowance_ridge must not be above 1000000 mm"},
      {with_row({{"takeoff", {{"work_width", "455"}}}}),
       "rows[0]: takeoff.work_width must be a number of mm"},
      {saved({{"takeoff", {{"length_step", 0}}}}), "takeoff.length_step must be above 0"},
      {saved({{"trim_prices", 1200}}),
       "trim_prices must be an object of yen per metre: eaves, ridge, verge"},
      {saved({{"trim_prices", {{"gutter", 1}}}}), "trim_prices has no trim gutter"},
      {saved({{"trim_prices", {{"ridge", -1}}}}),
       "trim_prices: ridge must be a whole number from 0 to 100000000"},
      {saved({{"trim_prices", {{"verge", 1.5}}}}),
       "trim_prices: verge must be a whole number from 0 to 100000000"},
      {with_row({{"kind", "note"}}), "rows[0]: kind must be \"roof\", \"item\" or \"heading\""},
      {with_row({{"crown", 1}}),
       "rows[0]: crown must be true (the area with the crown) or false (without)"},
      {with_row({{"kind", "item"}, {"quantity", 1.234}}),
       "rows[0]: quantity must be a number from 0 to 1000000 of at most two decimals"},
      {with_row({{"kind", "item"}, {"quantity", "-1"}}),
       "rows[0]: quantity must be a number from 0 to 1000000 of at most two decimals"},
      {with_row({{"kind", "item"}, {"quantity", 1000000.01}}),
       "rows[0]: quantity must be a number from 0 to 1000000 of at most two decimals"},
      {with_row({{"kind", "item"}, {"unit", times(21, "m")}}),
       "rows[0]: unit must be at most 20 characters"},
      {with_row({{"kind", "item"}, {"unit_price", -100000001}}),
       "rows[0]: unit_price must be a whole number from -100000000 to 100000000"},
      {with_row({{"unit_price", -1}, {"kind", "roof"}}),
       "rows[0]: unit_price must be a whole number from 0 to 100000000"},
      {saved({{"honorific", "殿"}}), "honorific must be \"御中\" or \"様\""},
      {saved({{"honorific", ""}}), "honorific must be \"御中\" or \"様\""},
      {saved({{"valid_until", "2027-02-30"}}),
       "valid_until must be a date as YYYY-MM-DD, or empty"},
      {saved({{"valid_until", "2027/01/20"}}),
       "valid_until must be a date as YYYY-MM-DD, or empty"},
      {saved({{"payment_terms", std::string(401, 'x')}}),
       "payment_terms must be at most 400 characters"},
      {saved({{"construction_period", 10}}), "construction_period must be a string"},
  };
  for (const Case& c : cases) {
    // A new estimate for every body, as a refused one may already hold some of the body's fields.
    Estimate estimate;
    FieldRefusal refusal;
    std::int64_t revision = 0;
    // The message is cut to 80 bytes, since some bodies hold thousands of characters.
    EXPECT_FALSE(read_estimate(c.body, estimate, refusal, &revision))
        << c.body.dump().substr(0, 80);
    // Compares the whole reason, so a change of wording in the readers has to be made here too.
    EXPECT_EQ(refusal.reason, c.error) << c.body.dump().substr(0, 80);
  }
  // The second of two rows is named by its place; 1,001 rows are more than an estimate holds.
  json second = with_row(json::object());
  // The first row stays valid, so reading must go past it and name index 1, not 0.
  second["rows"].push_back({{"shape", "CAPFULL"}, {"count", 0}});
  // One row past the bound, each of them valid, so that only their number can be at fault.
  json too_many = saved({{"rows", json(std::vector<json>(1001, {{"shape", "CONEFULL"}}))}});
  for (const auto& [body, error] :
       {std::pair{second, "rows[1]: count must be a whole number from 1 to 1000000"},
        std::pair{too_many, "rows must be an array of at most 1000 rows"}}) {
    Estimate estimate;
    FieldRefusal said;
    std::int64_t revision = 0;
    EXPECT_FALSE(read_estimate(body, estimate, said, &revision));
    EXPECT_EQ(said.reason, error);
  }
}

// The stored fields of an estimate, which the API takes back.
json stored_fields(const Estimate& estimate) {
  // Lists the fields without names, since it is only compared with another result of itself. The
  // id, revision, update time and quote number are left out because read_estimate does not store
  // them. A field newly read there must be added here, or its loss would go unnoticed.
  json rows = json::array();
  for (const EstimateRow& row : estimate.rows)
    rows.push_back({row.shape, row.values, row.label, row.count, row.unit_price,
                    pricing_name(row.pricing), choices(row.takeoff), kind_name(row.kind), row.crown,
                    row.hundredths, row.unit});
  return {estimate.name,
          estimate.client,
          estimate.site,
          estimate.date,
          estimate.notes,
          estimate.tax_rate,
          rows,
          choices(estimate.takeoff),
          estimate.trim_prices,
          estimate.honorific,
          estimate.valid_until,
          estimate.payment_terms,
          estimate.construction_period};
}

// Writes an estimate, parses the text and reads it into a new one, so writer and reader must agree
// on every name and type in between.
TEST(EstimateJson, AnEstimateIsReadBackFromItsTextAsItWasStored) {
  Estimate stored = with_texts("\"引用\" \\ 😀");
  // The third row cannot be worked out because of its "x", yet it must be stored as typed: the
  // error belongs to the figures, not to the row. The second holds the highest count and price
  // allowed, and the last an allowance of 0, which must not come back as unset.
  stored.rows = {{"CONEFULL", {"3000", "1200", "90"}, "北棟", 2, 3500},
                 {"CAPFULL", {"5000", "1000", "0.05", "90"}, "", 1'000'000, 100'000'000},
                 {"CONEFULL", {"3000", "x"}, "失敗", 1, 0},
                 {"RINGGBL", {}, times(100, "棟"), 1, 0, Pricing::per_metre},
                 {"VLTFULL",
                  {"5000", "1000", "10000", "3000", "0.05"},
                  "",
                  1,
                  1500,
                  Pricing::per_panel,
                  TakeoffChoices{455, 0, 12.5, 1e6}}};
  // A negative price and 1250 hundredths. The quantity is written by the figures and read back by
  // read_hundredths, so both must agree on its form.
  stored.rows.push_back(
      {"", {}, "値引き", 1, -30000, Pricing::per_m2, {}, LineKind::item, true, 1250, "式"});
  stored.rows.push_back({"", {}, "屋根工事", 1, 0, Pricing::per_m2, {}, LineKind::heading});
  stored.rows[1].crown = false;
  // 0.001 has no exact double, but the library writes the shortest text that reads back as the
  // same one, so plain equality holds.
  stored.takeoff = {std::nullopt, 30, std::nullopt, 0.001};
  stored.trim_prices = {1200, 0, 100'000'000};
  // These texts sit right at their bounds, one character below those refused in the test above. In
  // bytes they are three times as long, 600 for the name, so a bound counted in bytes would refuse
  // them.
  stored.name = times(200, "山");
  stored.notes = times(4000, "足");
  stored.payment_terms = times(400, "払");
  stored.construction_period = "";
  stored.valid_until = "";
  // The text also holds computed members such as amounts, trims and totals, which read_estimate
  // must pass over.
  json text = json::parse(estimate_json_text(stored, figures_of(stored, Results::not_kept)));
  Estimate read;
  FieldRefusal error;
  std::int64_t revision = 0;
  // An ASSERT, because the checks that follow mean nothing if the body was refused.
  ASSERT_TRUE(read_estimate(text, read, error, &revision)) << error.reason;
  EXPECT_EQ(stored_fields(read), stored_fields(stored));
  // The revision comes back through the pointer and is not stored in the estimate that was read.
  EXPECT_EQ(revision, stored.revision);
  EXPECT_EQ(read.quote_number, "");  // the store's to give, never the body's

  // A setting given as null is not named.
  Estimate unnamed;
  // nullptr becomes JSON null. No pointer is passed here, so the revision that with_row adds is
  // ignored.
  ASSERT_TRUE(read_estimate(with_row({{"takeoff", {{"work_width", nullptr}, {"length_step", 5}}}}),
                            unnamed, error))
      << error.reason;
  EXPECT_FALSE(unnamed.rows.at(0).takeoff.work_width);
  EXPECT_EQ(unnamed.rows.at(0).takeoff.length_step, 5);

  // A new one: the defaults stay where the body says nothing, a shape is named as ROOFCALC names it
  // whatever its case, and the computed members are ignored.
  Estimate made;
  // The total, area and amount are plainly wrong for this row; the body is accepted all the same
  // because they are not read.
  json body = {{"name", "倉庫"},
               {"total", 1},
               {"rows", {{{"shape", "conefull"}, {"area", "1.000"}, {"amount", 1}}}}};
  ASSERT_TRUE(read_estimate(body, made, error)) << error.reason;
  Estimate expected;
  expected.name = "倉庫";
  // A count of 1 and a price of 0 are the defaults of a row that names only its shape.
  expected.rows = {{"CONEFULL", {}, "", 1, 0}};
  EXPECT_EQ(stored_fields(made), stored_fields(expected));
  // Over a stored one, the fields it names alone; rows it names replace all of them.
  ASSERT_TRUE(read_estimate({{"site", "横浜"}, {"revision", 4}}, read, error, &revision))
      << error.reason;
  EXPECT_EQ(revision, 4);
  // The site alone was named, so the name and the rows read earlier have to be there still.
  EXPECT_EQ(read.site, "横浜");
  EXPECT_EQ(read.name, stored.name);
  EXPECT_EQ(read.rows.size(), stored.rows.size());
  // An empty array is not the same as no "rows": it removes every row, where the call before kept
  // them. The empty date likewise replaces the one held.
  ASSERT_TRUE(read_estimate({{"rows", json::array()}, {"date", ""}}, read, error)) << error.reason;
  EXPECT_EQ(read.rows.size(), 0u);
  EXPECT_EQ(read.date, "");
  // 2000 is a leap year because it divides by 400, the counterpart of 2100, which the refusals
  // above turn down.
  for (const char* date : {"2028-02-29", "2000-02-29", "2026-12-31", "2026-01-01"}) {
    EXPECT_TRUE(read_estimate({{"date", date}}, read, error)) << date << ": " << error.reason;
    EXPECT_EQ(read.date, date);
  }
}

// Each refusal of a body: its English reason, and its code with the field at fault and its bound.
TEST(EstimateJson, RefusalsNameTheFieldAndItsBound) {
  struct Case {
    json body;
    int status;
    const char* code;
    // Holds the path of the field at fault, and the limit where a length or a number of rows was
    // exceeded.
    json details;
    const char* reason;  // its start
  };
  json too_many = json::array();
  // The <= makes one row more than the bound.
  for (std::size_t i = 0; i <= kMaxEstimateRows; ++i) too_many.push_back({{"shape", "CONEFULL"}});
  const json row = {{"shape", "CONEFULL"}};
  // No pointer for the revision is passed for these, so the bodies can do without one. A path in
  // the details can say more than the reason: "rows[0].values[1]" beside "rows[0]: each value".
  // The text with a NUL is given its length of 3, as it would otherwise end after the "a".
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
    // The details must match exactly, so a limit on a refusal that has none, or a missing field,
    // fails too.
    EXPECT_EQ(refusal.details, c.details) << refusal.reason;
    // Only the start is compared; the full wording is pinned by the test of the reasons.
    EXPECT_TRUE(refusal.reason.starts_with(c.reason)) << refusal.reason;
  }
  // A save names the revision it was read at.
  Estimate estimate;
  FieldRefusal refusal;
  std::int64_t revision = 0;
  // An empty body is a valid change when no revision is asked for, so the pointer alone causes
  // this refusal.
  EXPECT_FALSE(read_estimate(json::object(), estimate, refusal, &revision));
  EXPECT_EQ(refusal.code, "bad_field");
  EXPECT_EQ(refusal.details, (json{{"field", "revision"}}));
  // The same estimate and refusal are used again after a failure: success is told by the return
  // value, not by an empty refusal.
  EXPECT_TRUE(read_estimate({{"revision", 3}, {"rows", {row}}}, estimate, refusal, &revision));
  EXPECT_EQ(revision, 3);
}

}  // namespace
}  // namespace roof::estimate
