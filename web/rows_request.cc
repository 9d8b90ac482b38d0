/*
 * Turns the JSON body of a computation request into a RowsRequest, or into a refusal that names
 * the member at fault. parse_rows_request runs one reader per member, and the first that returns
 * false ends the reading. An optional member that is absent leaves the request's default as it is.
 * The readers share the one refusal, which refuse() fills.
 */
#include "web/rows_request.h"

#include <algorithm>

#include "http/json_body.h"

namespace roof::web {

using http::parse_json_body;
namespace {

using nlohmann::json;

// Returns false in every case, so that a reader can refuse and leave in one statement. An empty
// `field` means that the body as a whole is at fault, and no "field" is added.
bool refuse(BodyRefusal& refusal, std::string reason, const std::string& field = "") {
  refusal = {"bad_request", std::move(reason)};
  if (!field.empty()) refusal.details["field"] = field;
  return false;
}

// The type is tested first, since get_ref throws on a value that is not a string, such as
// "format":1.
bool format_of(const json& name, Format& format) {
  return name.is_string() && format_named(name.get_ref<const std::string&>(), format);
}

bool read_format(const json& body, Format& format, BodyRefusal& refusal) {
  auto found = body.find("format");
  // Only an absent member keeps the default; "format":null is present and is refused.
  if (found == body.end() || format_of(*found, format)) return true;
  return refuse(refusal, "format must be \"json\", \"csv\", \"report\" or \"svg\"", "format");
}

// "formats": one or more formats, each once.
bool read_formats(const json& body, std::vector<Format>& formats, BodyRefusal& refusal) {
  auto found = body.find("formats");
  if (found == body.end()) return true;
  if (body.contains("format"))
    return refuse(refusal, "a request asks for one format or for formats, not both", "formats");
  // An empty list must not pass: an empty `formats` means a request for one format, so [] would be
  // answered as plain json.
  if (!found->is_array() || found->empty())
    return refuse(refusal, "formats must be an array of one or more formats", "formats");
  for (std::size_t i = 0; i < found->size(); ++i) {
    std::string where = "formats[" + std::to_string(i) + "]";
    Format format;
    if (!format_of((*found)[i], format))
      return refuse(refusal, where + " must be \"json\", \"csv\", \"report\" or \"svg\"", where);
    // A repeated format would give the answer two members of the same name. For
    // ["svg","json","svg"] the field is formats[2], the repeat and not the first.
    if (std::find(formats.begin(), formats.end(), format) != formats.end())
      return refuse(refusal, where + " asks again for a format asked before", where);
    formats.push_back(format);
  }
  return true;
}

// "rows" is required but may be empty, and so may a row. How many values a shape needs is not
// checked here: too few or too many become that row's own error when it is computed.
bool read_rows(const json& body, std::vector<std::vector<std::string>>& rows,
               BodyRefusal& refusal) {
  auto found = body.find("rows");
  if (found == body.end() || !found->is_array())
    return refuse(refusal, "rows must be an array of rows", "rows");
  for (std::size_t r = 0; r < found->size(); ++r) {
    const json& row = (*found)[r];
    std::string where = "rows[" + std::to_string(r) + "]";
    if (!row.is_array()) return refuse(refusal, where + " must be an array of values", where);
    // The reference holds only until the next emplace_back, which may move the rows; the inner
    // loop adds to this row alone.
    std::vector<std::string>& values = rows.emplace_back();
    for (std::size_t v = 0; v < row.size(); ++v) {
      std::string at = where + "[" + std::to_string(v) + "]";
      if (!row[v].is_string())
        return refuse(refusal, at + " must be a string: the value as typed", at);
      values.push_back(row[v].get<std::string>());
    }
  }
  return true;
}

// A takeoff setting in mm: a number, above 0 for the work width and the step, else not below 0,
// and at most kMostTakeoffSettingMm.
bool read_setting(const json& settings, const char* name, bool positive, double& mm,
                  BodyRefusal& refusal) {
  // An absent setting leaves `mm` untouched, so the caller's default stands.
  auto found = settings.find(name);
  if (found == settings.end()) return true;
  std::string where = std::string("takeoff.") + name;
  if (!found->is_number())
    return refuse(refusal, where + " must be a number of millimetres", where);
  // `mm` is written before its range is checked, so after a refusal the caller must not use it;
  // read_takeoff returns without storing its settings.
  mm = found->get<double>();
  if (std::string_view fault = takeoff_setting_fault(mm, positive); !fault.empty())
    return refuse(refusal, where + std::string(fault), where);
  return true;
}

// "takeoff": true for the takeoff by its defaults (false or absent for none), or an object of
// some of its settings; a member it does not know is refused, as a setting misspelt would be
// quietly lost.
bool read_takeoff(const json& body, std::optional<TakeoffSettings>& takeoff, BodyRefusal& refusal) {
  auto found = body.find("takeoff");
  // Compares with the JSON literal false, so 0 and null do not count as false and are refused
  // below.
  if (found == body.end() || *found == false) return true;
  TakeoffSettings settings;
  if (*found == true) return takeoff = settings, true;
  if (!found->is_object())
    return refuse(refusal, "takeoff must be true or an object of its settings", "takeoff");
  for (const auto& member : found->items()) {
    const std::string& key = member.key();
    if (key != "work_width" && key != "allowance_eaves" && key != "allowance_ridge" &&
        key != "length_step")
      return refuse(refusal, "takeoff." + key + " is no takeoff setting", "takeoff." + key);
  }
  // The work width is optional in the settings, so it is read into a local and copied only when
  // named. The 0 here never reaches the settings, as a named width must be above 0.
  double width = 0;
  if (!read_setting(*found, "work_width", true, width, refusal) ||
      !read_setting(*found, "allowance_eaves", false, settings.allowance_eaves_mm, refusal) ||
      !read_setting(*found, "allowance_ridge", false, settings.allowance_ridge_mm, refusal) ||
      !read_setting(*found, "length_step", true, settings.length_step_mm, refusal))
    return false;
  if (found->contains("work_width")) settings.work_width_mm = width;
  return takeoff = settings, true;
}

// The takeoff stands in the json rows alone: asked without them it would be silently dropped.
bool takeoff_has_json(const RowsRequest& request, BodyRefusal& refusal) {
  if (!request.takeoff || asks_for(request, Format::json)) return true;
  return refuse(refusal, "takeoff is for the json format", "takeoff");
}

}  // namespace

// A non-empty `formats` decides alone, because `format` still holds its json default then: ["svg"]
// must not count as asking for json.
bool asks_for(const RowsRequest& request, Format format) {
  if (request.formats.empty()) return request.format == format;
  return std::find(request.formats.begin(), request.formats.end(), format) != request.formats.end();
}

// Expects a fresh `request`: formats and rows are appended to what it holds. After false it may be
// partly filled and is not to be used.
bool parse_rows_request(std::string_view body, RowsRequest& request, BodyRefusal& refusal) {
  json parsed;
  if (!read_json_body(body, parsed, refusal)) return false;
  if (!parsed.is_object()) return refuse(refusal, "the body must be a JSON object");
  // The order decides which fault is reported when there are several: a bad format comes before
  // bad rows. The takeoff check comes last because it needs both the formats and the takeoff
  // already read.
  return read_format(parsed, request.format, refusal) &&
         read_formats(parsed, request.formats, refusal) &&
         read_rows(parsed, request.rows, refusal) &&
         read_takeoff(parsed, request.takeoff, refusal) && takeoff_has_json(request, refusal);
}

}  // namespace roof::web
