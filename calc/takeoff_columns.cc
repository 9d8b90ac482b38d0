/*
 * Turns a takeoff into csv and json columns that line up with their headings. One function builds
 * the name list from the shape alone, another the value list from the takeoff alone, and they are
 * matched purely by position. So the takeoff passed in must hold the shape's runs, in the shape's
 * order.
 */
#include "calc/takeoff_columns.h"

#include <charconv>
#include <string_view>
#include <vector>

namespace roof {
namespace {

// Same order as the four values pushed for each run in values_of; change both together.
constexpr const char* kRunFields[] = {"_count", "_length", "_material", "_waste"};

std::vector<std::string> names_of(const Shape& shape) {
  std::vector<std::string> names;
  for (std::string_view run : shape.takeoff_runs) {
    std::string base(run);
    for (char& c : base)
      if (c == ' ') c = '_';
    for (const char* field : kRunFields) names.push_back(base + field);
  }
  for (const char* trim : kTrimNames) names.emplace_back(trim);
  return names;
}

// Millimetres to the micrometre, m2 and metres to 6 decimals (mm2, mm), percent to 3.
void append_fixed_point(std::string& out, double x, int decimals) {
  // to_chars ignores the locale, so the decimal mark is never a comma that would split a csv
  // field.
  char text[48];
  out.append(text,
             std::to_chars(text, text + sizeof text, x, std::chars_format::fixed, decimals).ptr);
}

// The values of the takeoff in the order of names_of.
std::vector<std::string> values_of(const Takeoff& t) {
  std::vector<std::string> values;
  for (const TakeoffRun& run : t.runs) {
    values.push_back(std::to_string(run.count));
    append_fixed_point(values.emplace_back(), run.length_mm, 3);
    append_fixed_point(values.emplace_back(), run.material_m2, 6);
    append_fixed_point(values.emplace_back(), run.waste_percent, 3);
  }
  // Indexed by Kind, so the order matches kTrimNames; a kind not in the list stays 0.
  double trims[3] = {0, 0, 0};
  for (const Trim& trim : t.trims) trims[static_cast<int>(trim.kind)] += trim.length_m;
  for (double length : trims) append_fixed_point(values.emplace_back(), length, 6);
  return values;
}

}  // namespace

std::string takeoff_column_names(const Shape& shape) {
  std::string out;
  for (const std::string& name : names_of(shape)) out.append(",").append(name);
  return out;
}

int takeoff_column_count(const Shape& shape) {
  return static_cast<int>(names_of(shape).size());
}

void append_takeoff_csv(std::string& out, const Shape& shape, const std::optional<Takeoff>& t) {
  if (!t) {
    // One comma per column, as each field's comma precedes it: one run gives 4 + 3 = 7.
    out.append(static_cast<std::size_t>(takeoff_column_count(shape)), ',');
    return;
  }
  for (const std::string& value : values_of(*t)) out.append(",").append(value);
}

void append_takeoff_json(std::string& out, const Shape& shape, const std::optional<Takeoff>& t) {
  std::vector<std::string> names = names_of(shape);
  // Stays empty without a takeoff; the loop then writes null and never indexes it.
  std::vector<std::string> values = t ? values_of(*t) : std::vector<std::string>();
  for (std::size_t i = 0; i < names.size(); ++i)
    out.append(",\"").append(names[i]).append("\":").append(t ? values[i] : "null");
}

}  // namespace roof
