#include "estimate/estimate_json.h"

#include "calc/shape_table.h"

namespace roof::estimate {
namespace {

using nlohmann::json;

// Why `text`, the value of `what`, cannot be stored, or "": past `most` characters, or holding a
// NUL, which no workbook's cell can.
std::string refusal_of_text(const std::string& text, const std::string& what, std::size_t most) {
  if (characters_of(text) > most)
    return what + " must be at most " + std::to_string(most) + " characters";
  if (text.find('\0') != std::string::npos) return what + " must not hold a NUL character";
  return {};
}

// Reads a text member of at most `most` characters when present.
bool read_text(const json& object, const char* key, std::size_t most, std::string& out,
               std::string& error) {
  auto found = object.find(key);
  if (found == object.end()) return true;
  if (!found->is_string()) {
    error = std::string(key) + " must be a string";
    return false;
  }
  error = refusal_of_text(found->get_ref<const std::string&>(), key, most);
  if (!error.empty()) return false;
  out = found->get<std::string>();
  return true;
}

// Reads a whole number from `least` to `most` when present.
bool read_whole(const json& object, const char* key, std::int64_t least, std::int64_t most,
                std::int64_t& out, std::string& error) {
  auto found = object.find(key);
  if (found == object.end()) return true;
  if (!found->is_number_integer() || found->get<std::int64_t>() < least ||
      found->get<std::int64_t>() > most) {
    error = std::string(key) + " must be a whole number from " + std::to_string(least) + " to " +
            std::to_string(most);
    return false;
  }
  out = found->get<std::int64_t>();
  return true;
}

// YYYY-MM-DD with a month and a day that a calendar has, or "".
bool is_date(const std::string& text) {
  if (text.empty()) return true;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (text[i] < '0' || text[i] > '9') return false;
  int year = std::stoi(text.substr(0, 4)), month = std::stoi(text.substr(5, 2)),
      day = std::stoi(text.substr(8, 2));
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
  bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return month != 2 || day <= 28 || leap;
}

bool read_row(const json& object, std::size_t index, EstimateRow& row, std::string& error) {
  std::string where = "rows[" + std::to_string(index) + "]: ";
  if (!object.is_object()) {
    error = where + "a row must be an object";
    return false;
  }
  auto shape = object.find("shape");
  if (shape == object.end() || !shape->is_string() ||
      find_shape(shape->get<std::string>()) == nullptr) {
    error = where + "shape must name a shape, as ROOFCALC takes it";
    return false;
  }
  row.shape = find_shape(shape->get<std::string>())->name;  // as ROOFCALC names it
  auto values = object.find("values");
  if (values != object.end()) {
    if (!values->is_array() || values->size() > kMaxColumns) {
      error =
          where + "values must be an array of at most " + std::to_string(kMaxColumns) + " strings";
      return false;
    }
    for (const json& value : *values) {
      if (!value.is_string()) {
        error = where + "each value must be a string, as typed";
        return false;
      }
      error =
          refusal_of_text(value.get_ref<const std::string&>(), "each value", kMaxValueCharacters);
      if (!error.empty()) {
        error = where + error;
        return false;
      }
      row.values.push_back(value.get<std::string>());
    }
  }
  if (!read_text(object, "label", kMaxLabelCharacters, row.label, error) ||
      !read_whole(object, "count", 1, kMaxCount, row.count, error) ||
      !read_whole(object, "unit_price", 0, kMaxUnitPrice, row.unit_price, error)) {
    error = where + error;
    return false;
  }
  return true;
}

}  // namespace

namespace {

// Writes JSON text as nlohmann::json::dump() does, one member at a time, with no document of the
// whole: the members of an object are to be given in the order of their keys, as the library
// keeps them. Each text and each object is written by the library itself.
class JsonWriter {
 public:
  std::string take() { return std::move(text_); }
  JsonWriter& put(char c) {
    text_.push_back(c);
    return *this;
  }
  // "key": of an object's member, after a comma unless it is the first.
  JsonWriter& key(const char* name, bool first = false) {
    if (!first) text_.push_back(',');
    text_.push_back('"');
    text_.append(name);
    text_.append("\":");
    return *this;
  }
  JsonWriter& value(const json& value) {
    text_.append(value.dump());
    return *this;
  }
  JsonWriter& value(std::int64_t number) {
    text_.append(std::to_string(number));
    return *this;
  }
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

}  // namespace

std::string estimate_json_text(const Estimate& estimate, const Figures& figures) {
  JsonWriter out;
  out.put('{')
      .key("client", true)
      .value(estimate.client)
      .key("date")
      .value(estimate.date)
      .key("id")
      .value(estimate.id)
      .key("name")
      .value(estimate.name)
      .key("notes")
      .value(estimate.notes)
      .key("revision")
      .value(estimate.revision)
      .key("rows")
      .put('[');
  for (std::size_t i = 0; i < estimate.rows.size(); ++i) {
    const EstimateRow& row = estimate.rows[i];
    const RowFigures& row_figures = figures.rows[i];
    if (i > 0) out.put(',');
    out.put('{')
        .key("amount", true)
        .value(row_figures.amount)
        .key("area")
        .value(row_figures.area)
        .key("count")
        .value(row.count)
        .key("error")
        .value(row_figures.error)
        .key("label")
        .value(row.label)
        .key("shape")
        .value(row.shape)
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
      .key("tax")
      .value(figures.tax)
      .key("tax_rate")
      .value(estimate.tax_rate)
      .key("total")
      .value(figures.total)
      .key("updated")
      .value(estimate.updated)
      .put('}');
  return out.take();
}

nlohmann::json listed_json(const ListedEstimate& estimate) {
  return {{"id", estimate.id},
          {"name", estimate.name},
          {"client", estimate.client},
          {"site", estimate.site},
          {"date", estimate.date},
          {"updated", estimate.updated},
          {"revision", estimate.revision},
          {"total", estimate.total}};
}

bool read_estimate(const json& object, Estimate& estimate, std::string& error,
                   std::int64_t* revision) {
  if (!object.is_object()) {
    error = "the body must be a JSON object: an estimate";
    return false;
  }
  if (!read_text(object, "name", kMaxNameCharacters, estimate.name, error) ||
      !read_text(object, "client", kMaxNameCharacters, estimate.client, error) ||
      !read_text(object, "site", kMaxNameCharacters, estimate.site, error) ||
      !read_text(object, "date", 10, estimate.date, error) ||
      !read_text(object, "notes", kMaxNotesCharacters, estimate.notes, error) ||
      !read_whole(object, "tax_rate", 0, kMaxTaxRate, estimate.tax_rate, error))
    return false;
  if (!is_date(estimate.date)) {
    error = "date must be a date as YYYY-MM-DD, or empty";
    return false;
  }
  if (revision != nullptr) {
    if (!object.contains("revision")) {
      error = "revision must name the revision the estimate was read at";
      return false;
    }
    if (!read_whole(object, "revision", 1, INT64_MAX, *revision, error)) return false;
  }
  auto rows = object.find("rows");
  if (rows == object.end()) return true;
  if (!rows->is_array() || rows->size() > kMaxEstimateRows) {
    error = "rows must be an array of at most " + std::to_string(kMaxEstimateRows) + " rows";
    return false;
  }
  estimate.rows.clear();
  for (std::size_t i = 0; i < rows->size(); ++i) {
    EstimateRow row;
    if (!read_row((*rows)[i], i, row, error)) return false;
    estimate.rows.push_back(std::move(row));
  }
  return true;
}

}  // namespace roof::estimate
