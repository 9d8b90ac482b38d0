/*
 * Writes estimates as the API's JSON text and reads request bodies back into them. Reading goes
 * from read_estimate down to read_row and then to a reader for the row's kind; each reader stops
 * at the first fault, fills the refusal and returns false. Fields read before the fault are
 * already stored, so a refused estimate is half updated. Except for a few required members, a
 * missing member leaves the held value alone, which lets a body change part of a stored estimate.
 * Writing appends to one string, and its callers must give keys in sorted order.
 */
#include "estimate/estimate_json.h"

#include <algorithm>
#include <optional>

#include "calc/shape_table.h"
#include "calc/takeoff.h"
#include "estimate/arithmetic.h"
#include "estimate/calendar.h"

namespace roof::estimate {
namespace {

using nlohmann::json;

// Appends to read.values without clearing it, which relies on read_estimate starting each row from
// a fresh EstimateRow. How many values the shape needs is not checked here: an empty array is
// accepted, and so is one of exactly kMaxColumns.
bool read_values(const json& values, const std::string& row, EstimateRow& read,
                 FieldRefusal& refusal) {
  std::string field = row_field(row, "values");
  if (!values.is_array() || values.size() > kMaxColumns)
    return refuse(
        refusal, "bad_field", field,
        row + ": values must be an array of at most " + std::to_string(kMaxColumns) + " strings");
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The refusal's field names the element, as "rows[0].values[1]", while the reason names only
    // the row.
    std::string at = field + "[" + std::to_string(i) + "]";
    if (!values[i].is_string())
      return refuse(refusal, "bad_field", at, row + ": each value must be a string, as typed");
    // Despite its name, refuse_text gives true for an acceptable text and false once it has filled
    // the refusal. The string check above must come first, because get_ref throws on a value of
    // another type.
    if (!refuse_text(values[i].get_ref<const std::string&>(), at, row + ": each value",
                     kMaxValueCharacters, refusal))
      return false;
    read.values.push_back(values[i].get<std::string>());
  }
  return true;
}

// The takeoff's settings, each in mm and above 0 (the work width and the step) or not below 0
// (the allowances).
struct ChoiceField {
  const char* name;
  // Points at the optional this setting fills, so reading and writing can both loop over the table
  // with no branch for each name.
  std::optional<double> TakeoffChoices::*member;
  // True refuses 0 as well as negative numbers; false lets 0 through, so an allowance of 0 is a
  // real setting and differs from one not named.
  bool positive;
};
// A setting added here is both read by read_choices and written by choices_json. The order is
// free: reading looks up by name, and the library sorts the keys of the object written.
constexpr ChoiceField kChoiceFields[] = {
    {"work_width", &TakeoffChoices::work_width, true},
    {"allowance_eaves", &TakeoffChoices::allowance_eaves, false},
    {"allowance_ridge", &TakeoffChoices::allowance_ridge, false},
    {"length_step", &TakeoffChoices::length_step, true}};

// Reads "takeoff", an object of some of the settings (null or missing: not named), when present.
bool read_choices(const json& object, TakeoffChoices& choices, FieldRefusal& refusal,
                  const std::string& row = "") {
  auto found = object.find("takeoff");
  if (found == object.end()) return true;
  // With no row this is the estimate's own takeoff and faults are named "takeoff.work_width"; for
  // a row they become "rows[0].takeoff.work_width".
  std::string field = row.empty() ? "takeoff" : row_field(row, "takeoff");
  std::string where = row.empty() ? "" : row + ": ";
  if (!found->is_object())
    return refuse(refusal, "bad_field", field, where + "takeoff must be an object of settings");
  // A takeoff that is present replaces the whole set. {"length_step": 5} read over a held work
  // width of 455 leaves the step alone and clears the width, whereas a body without "takeoff"
  // keeps both.
  choices = {};
  for (const auto& [name, value] : found->items()) {
    const ChoiceField* known = nullptr;
    for (const ChoiceField& f : kChoiceFields)
      if (name == f.name) known = &f;
    std::string setting = field + "." + name;
    // Comes before the null test, so an unknown name is refused even when its value is null.
    if (known == nullptr)
      return refuse(refusal, "bad_field", setting, where + "takeoff has no setting " + name);
    if (value.is_null()) continue;
    // The fault is the tail of a sentence with its leading space, put after "takeoff.work_width"
    // to make the reason; an empty text means no fault. The value is taken as a double only once
    // it is known to be a number.
    const char* fault = value.is_number()
                            ? takeoff_setting_fault(value.get<double>(), known->positive)
                            : " must be a number of mm";
    if (*fault != '\0')
      return refuse(refusal, "bad_field", setting, where + "takeoff." + name + fault);
    choices.*known->member = value.get<double>();
  }
  return true;
}

// Reads "trim_prices", yen per metre of some of the trims, when present.
bool read_trim_prices(const json& object, std::array<std::int64_t, 3>& prices,
                      FieldRefusal& refusal) {
  auto found = object.find("trim_prices");
  if (found == object.end()) return true;
  if (!found->is_object())
    return refuse(refusal, "bad_field", "trim_prices",
                  "trim_prices must be an object of yen per metre: eaves, ridge, verge");
  // Unknown names are looked for before a price is stored, so a misspelt trim leaves the prices
  // untouched.
  for (const auto& [name, value] : found->items()) {
    auto kind = std::find(std::begin(kTrimNames), std::end(kTrimNames), name);
    if (kind == std::end(kTrimNames))
      return refuse(refusal, "bad_field", "trim_prices." + name, "trim_prices has no trim " + name);
  }
  // Unlike the takeoff settings, a trim the object does not name keeps its price: {"ridge": 800}
  // changes only the price at ridge's index in kTrimNames.
  for (int kind = 0; kind < 3; ++kind)
    if (!read_whole(*found, kTrimNames[kind], 0, kMaxUnitPrice, prices[kind], refusal,
                    "trim_prices"))
      return false;
  return true;
}

// Reads the quote's own fields when present: its honorific, the day its prices stand until, its
// terms of payment and its time of work. Its number is the store's, never read.
bool read_quote_fields(const json& object, Estimate& estimate, FieldRefusal& refusal) {
  // The bound of 10 characters is the length of YYYY-MM-DD, so a longer text is refused for its
  // length before is_date sees it.
  if (!read_text(object, "honorific", kMaxNameCharacters, estimate.honorific, refusal) ||
      !read_text(object, "valid_until", 10, estimate.valid_until, refusal) ||
      !read_text(object, "payment_terms", kMaxTermsCharacters, estimate.payment_terms, refusal) ||
      !read_text(object, "construction_period", kMaxTermsCharacters, estimate.construction_period,
                 refusal))
    return false;
  // Tests what the estimate now holds, whether or not the body named it. The default honorific
  // must therefore be one of kHonorifics, or a new estimate that leaves it out would be refused.
  if (std::find(std::begin(kHonorifics), std::end(kHonorifics), estimate.honorific) ==
      std::end(kHonorifics))
    return refuse(refusal, "bad_field", "honorific", "honorific must be \"御中\" or \"様\"");
  if (!is_date(estimate.valid_until))
    return refuse(refusal, "bad_field", "valid_until",
                  "valid_until must be a date as YYYY-MM-DD, or empty");
  return true;
}

// Reads an item's "quantity", a number or a text of at most two decimals, when present.
bool read_hundredths(const json& object, std::int64_t& out, const std::string& row,
                     FieldRefusal& refusal) {
  auto found = object.find("quantity");
  if (found == object.end()) return true;
  // A number as JSON writes it back, its shortest form: 0.1 + 0.2 has more than two places.
  std::optional<std::int64_t> hundredths = found->is_string()
                                               ? hundredths_of(found->get_ref<const std::string&>())
                                           : found->is_number() ? hundredths_of(found->dump())
                                                                : std::nullopt;
  // Only the upper bound is tested here; a negative quantity has to be turned down by
  // hundredths_of, as the test's "-1" expects.
  if (!hundredths || *hundredths > kMaxHundredths)
    return refuse(refusal, "bad_field", row_field(row, "quantity"),
                  row + ": quantity must be a number from 0 to 1000000 of at most two decimals");
  out = *hundredths;
  return true;
}

// Reads "crown" when present.
bool read_crown(const json& object, bool& crown, const std::string& row, FieldRefusal& refusal) {
  auto found = object.find("crown");
  if (found == object.end()) return true;
  // Takes only JSON true and false, so 1, "true" and null are refused.
  if (!found->is_boolean())
    return refuse(refusal, "bad_field", row_field(row, "crown"),
                  row + ": crown must be true (the area with the crown) or false (without)");
  crown = found->get<bool>();
  return true;
}

bool read_roof(const json& object, const std::string& where, EstimateRow& row,
               FieldRefusal& refusal) {
  // The shape is the one member a roof row must have. The order of the tests matters: the iterator
  // may be used only once the member is found, and get<std::string> would throw on a value that is
  // no string.
  auto shape = object.find("shape");
  if (shape == object.end() || !shape->is_string() ||
      find_shape(shape->get<std::string>()) == nullptr)
    return refuse(refusal, "bad_field", row_field(where, "shape"),
                  where + ": shape must name a shape, as ROOFCALC takes it");
  // The table's own spelling is stored instead of the body's, so "conefull" is kept as "CONEFULL"
  // and later comparisons by name see one form.
  row.shape = find_shape(shape->get<std::string>())->name;  // as ROOFCALC names it
  auto values = object.find("values");
  if (values != object.end() && !read_values(*values, where, row, refusal)) return false;
  // Each && goes on only while no field has been refused, so the refusal describes the first fault
  // in this order.
  return read_whole(object, "count", 1, kMaxCount, row.count, refusal, where) &&
         read_whole(object, "unit_price", 0, kMaxUnitPrice, row.unit_price, refusal, where) &&
         read_named(object, "pricing", pricing_named, "\"m2\", \"panel\" or \"metre\"", row.pricing,
                    refusal, where) &&
         read_choices(object, row.takeoff, refusal, where) &&
         read_crown(object, row.crown, where, refusal);
}

bool read_item(const json& object, const std::string& where, EstimateRow& row,
               FieldRefusal& refusal) {
  // An item's unit price may be below 0, which is how a discount such as -30000 is entered; a
  // roof's may not. Members such as shape, count and takeoff are not looked at, so the ones
  // estimate_json_text writes for an item do no harm when they come back.
  return read_hundredths(object, row.hundredths, where, refusal) &&
         read_text(object, "unit", kMaxUnitCharacters, row.unit, refusal, where) &&
         read_whole(object, "unit_price", -kMaxUnitPrice, kMaxUnitPrice, row.unit_price, refusal,
                    where);
}

bool read_row(const json& object, std::size_t index, EstimateRow& row, FieldRefusal& refusal) {
  std::string where = "rows[" + std::to_string(index) + "]";
  if (!object.is_object())
    return refuse(refusal, "bad_field", where, where + ": a row must be an object");
  // The kind is read first because it decides which other members count. When it is missing the
  // row keeps its default kind, and the label is read for all kinds.
  if (!read_named(object, "kind", kind_named, "\"roof\", \"item\" or \"heading\"", row.kind,
                  refusal, where) ||
      !read_text(object, "label", kMaxLabelCharacters, row.label, refusal, where))
    return false;
  if (row.kind == LineKind::roof) return read_roof(object, where, row, refusal);
  if (row.kind == LineKind::item) return read_item(object, where, row, refusal);
  // A heading has nothing but its label; its other members are ignored.
  return true;
}

}  // namespace

namespace {

// Writes JSON text as nlohmann::json::dump() does, one member at a time, with no document of the
// whole: the members of an object are to be given in the order of their keys, as the library
// keeps them. Each text and each object is written by the library itself.
class JsonWriter {
 public:
  // Moves the text out, so this is the last call on a writer.
  std::string take() { return std::move(text_); }
  JsonWriter& put(char c) {
    text_.push_back(c);
    return *this;
  }
  // "key": of an object's member, after a comma unless it is the first.
  JsonWriter& key(const char* name, bool first = false) {
    // The name is written without escaping, so it must be plain text that needs none, as the
    // literals used here are.
    if (!first) text_.push_back(',');
    text_.push_back('"');
    text_.append(name);
    text_.append("\":");
    return *this;
  }
  JsonWriter& value(const json& value) {
    // Strings reach this overload by conversion to json, so the library does their quoting and
    // escaping. By default dump() throws on text that is not valid UTF-8.
    text_.append(value.dump());
    return *this;
  }
  JsonWriter& value(std::int64_t number) {
    text_.append(std::to_string(number));
    return *this;
  }
  // Without this overload a list would still convert to json, but as an array document built whole
  // before it is written. An empty list gives [].
  JsonWriter& value(const std::vector<std::string>& texts) {
    text_.push_back('[');
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (i > 0) text_.push_back(',');
      value(json(texts[i]));
    }
    text_.push_back(']');
    return *this;
  }

 private:
  std::string text_;
};

// The settings named, each by its name.
json choices_json(const TakeoffChoices& choices) {
  // Starts as an object and not as the library's default null: with nothing named this must be
  // written as {}, since read_choices refuses a null takeoff.
  json object = json::object();
  for (const ChoiceField& f : kChoiceFields)
    if (choices.*f.member) object[f.name] = *(choices.*f.member);
  return object;
}

json trims_json(const std::vector<TrimLine>& trims) {
  // An explicit array, so that no trims are written as [] and not as null.
  json lines = json::array();
  for (const TrimLine& trim : trims)
    lines.push_back({{"kind", kTrimNames[static_cast<int>(trim.kind)]},
                     {"length", metres_text(trim.millimetres)},
                     {"unit_price", trim.unit_price},
                     {"amount", trim.amount}});
  return lines;
}

json order_json(const std::vector<OrderLine>& order) {
  json lines = json::array();
  // The width and length of a line are numbers in mm, while total_length is a text in metres made
  // by metres_text.
  for (const OrderLine& line : order)
    lines.push_back({{"work_width", line.work_width_mm},
                     {"length", line.length_mm},
                     {"count", line.count},
                     {"total_length", metres_text(line.millimetres)}});
  return lines;
}

}  // namespace

json takeoff_json(const Takeoff& takeoff) {
  json runs = json::array();
  for (const TakeoffRun& run : takeoff.runs)
    runs.push_back({{"name", run.name},
                    {"count", run.count},
                    {"length", run.length_mm},
                    {"material", run.material_m2},
                    {"waste", run.waste_percent},
                    {"widest", run.widest_mm},
                    {"flow", run.flow_mm}});
  json object = {{"work_width", takeoff.work_width_mm}, {"runs", std::move(runs)}};
  // Sums the trims by kind: two eaves of 3 and 2.5 m are written as one "eaves" of 5.5, and a kind
  // the takeoff lacks as 0. How they were split is not kept.
  double trims[3] = {0, 0, 0};
  for (const Trim& trim : takeoff.trims) trims[static_cast<int>(trim.kind)] += trim.length_m;
  for (int kind = 0; kind < 3; ++kind) object[kTrimNames[kind]] = trims[kind];
  return object;
}

std::optional<Takeoff> takeoff_of_json(const json& object) {
  // at() and get() throw on a missing member or a wrong type, and the catch below turns that into
  // no takeoff. The [] operator would not do, as on a const object it must not be given a missing
  // key.
  try {
    Takeoff takeoff;
    takeoff.work_width_mm = object.at("work_width").get<double>();
    // The members are filled by position, so this list must follow the order of TakeoffRun's
    // fields; two doubles swapped would still compile.
    for (const json& run : object.at("runs"))
      takeoff.runs.push_back({run.at("name").get<std::string>(), run.at("count").get<long long>(),
                              run.at("length").get<double>(), run.at("material").get<double>(),
                              run.at("waste").get<double>(), run.at("widest").get<double>(),
                              run.at("flow").get<double>()});
    for (Trim::Kind kind : {Trim::Kind::eaves, Trim::Kind::ridge, Trim::Kind::verge})
      takeoff.trims.push_back({kind, object.at(kTrimNames[static_cast<int>(kind)]).get<double>()});
    return takeoff;
  } catch (const json::exception&) {
    return std::nullopt;
  }
}

std::string estimate_json_text(const Estimate& estimate, const Figures& figures) {
  JsonWriter out;
  // Every key in this chain stands in sorted order, and a new one must go in at its sorted place,
  // or the text stops matching the library's dump.
  out.put('{')
      .key("client", true)
      .value(estimate.client)
      .key("construction_period")
      .value(estimate.construction_period)
      .key("date")
      .value(estimate.date)
      .key("honorific")
      .value(estimate.honorific)
      .key("id")
      .value(estimate.id)
      .key("name")
      .value(estimate.name)
      .key("notes")
      .value(estimate.notes)
      .key("order_list")
      .value(order_json(figures.order))
      .key("payment_terms")
      .value(estimate.payment_terms)
      .key("quote_number")
      .value(estimate.quote_number)
      .key("revision")
      .value(estimate.revision)
      .key("rows")
      .put('[');
  for (std::size_t i = 0; i < estimate.rows.size(); ++i) {
    const EstimateRow& row = estimate.rows[i];
    // The figures must be those of this very estimate, with one entry for each of its rows in the
    // same order.
    const RowFigures& row_figures = figures.rows[i];
    if (i > 0) out.put(',');
    // The crown has to be wrapped in json: a bare bool would choose the int64 overload and be
    // written as 1, not true. The panels are null for a row without a takeoff.
    out.put('{')
        .key("amount", true)
        .value(row_figures.amount)
        .key("area")
        .value(row_figures.area)
        .key("count")
        .value(row.count)
        .key("crown")
        .value(json(row.crown))
        .key("error")
        .value(row_figures.error)
        .key("kind")
        .value(json(kind_name(row.kind)))
        .key("label")
        .value(row.label)
        .key("panels")
        .value(row_figures.takeoff ? takeoff_json(*row_figures.takeoff) : json())
        .key("pricing")
        .value(json(pricing_name(row.pricing)))
        .key("quantity")
        .value(row_figures.quantity)
        .key("shape")
        .value(row.shape)
        .key("takeoff")
        .value(choices_json(row.takeoff))
        .key("unit")
        .value(json(row.unit))
        .key("unit_price")
        .value(row.unit_price)
        .key("values")
        .value(row.values)
        .put('}');
  }
  out.put(']')
      .key("site")
      .value(estimate.site)
      .key("subtotal")
      .value(figures.subtotal)
      .key("takeoff")
      .value(choices_json(estimate.takeoff))
      .key("tax")
      .value(figures.tax)
      .key("tax_rate")
      .value(estimate.tax_rate)
      .key("total")
      .value(figures.total)
      .key("trim_prices")
      .value(json{{"eaves", estimate.trim_prices[0]},
                  {"ridge", estimate.trim_prices[1]},
                  {"verge", estimate.trim_prices[2]}})
      .key("trims")
      .value(trims_json(figures.trims))
      .key("updated")
      .value(estimate.updated)
      .key("valid_until")
      .value(estimate.valid_until)
      .put('}');
  return out.take();
}

nlohmann::json listed_json(const ListedEstimate& estimate) {
  // Built as a library object, so the order here is free; the keys are sorted when it is written.
  return {{"id", estimate.id},
          {"name", estimate.name},
          {"client", estimate.client},
          {"site", estimate.site},
          {"date", estimate.date},
          {"updated", estimate.updated},
          {"revision", estimate.revision},
          {"total", estimate.total},
          {"quote_number", estimate.quote_number}};
}

bool read_estimate(const json& object, Estimate& estimate, FieldRefusal& refusal,
                   std::int64_t* revision) {
  if (!object.is_object()) {
    refusal = {400, "bad_request", "the body must be a JSON object: an estimate"};
    return false;
  }
  // The || chain stops at the first refused field.
  if (!read_text(object, "name", kMaxNameCharacters, estimate.name, refusal) ||
      !read_text(object, "client", kMaxNameCharacters, estimate.client, refusal) ||
      !read_text(object, "site", kMaxNameCharacters, estimate.site, refusal) ||
      !read_text(object, "date", 10, estimate.date, refusal) ||
      !read_text(object, "notes", kMaxNotesCharacters, estimate.notes, refusal) ||
      !read_whole(object, "tax_rate", 0, kMaxTaxRate, estimate.tax_rate, refusal) ||
      !read_choices(object, estimate.takeoff, refusal) ||
      !read_trim_prices(object, estimate.trim_prices, refusal) ||
      !read_quote_fields(object, estimate, refusal))
    return false;
  if (!is_date(estimate.date))
    return refuse(refusal, "bad_field", "date", "date must be a date as YYYY-MM-DD, or empty");
  // Callers that pass no pointer have a "revision" in the body ignored. The number is only handed
  // back; nothing here compares it with a stored one.
  if (revision != nullptr) {
    // Needs its own test, because read_whole takes a missing member as no fault and leaves the
    // number as it was.
    if (!object.contains("revision"))
      return refuse(refusal, "bad_field", "revision",
                    "revision must name the revision the estimate was read at");
    if (!read_whole(object, "revision", 1, INT64_MAX, *revision, refusal)) return false;
  }
  auto rows = object.find("rows");
  if (rows == object.end()) return true;
  if (!rows->is_array())
    return refuse(refusal, "bad_field", "rows",
                  "rows must be an array of at most " + std::to_string(kMaxEstimateRows) + " rows");
  // Exactly kMaxEstimateRows rows pass. This comes before the clear below, so a body with too many
  // rows is refused without reading one.
  if (rows->size() > kMaxEstimateRows) {
    refusal = {413,
               "too_many_rows",
               "rows must be an array of at most " + std::to_string(kMaxEstimateRows) + " rows",
               {{"limit", kMaxEstimateRows}}};
    return false;
  }
  // Rows are replaced as a whole, never merged by place; an empty array removes them all.
  estimate.rows.clear();
  for (std::size_t i = 0; i < rows->size(); ++i) {
    // A new row each time, so members the body leaves out take their defaults and nothing carries
    // over from the row before.
    EstimateRow row;
    if (!read_row((*rows)[i], i, row, refusal)) return false;
    estimate.rows.push_back(std::move(row));
  }
  return true;
}

}  // namespace roof::estimate
