#include "web/rows_request.h"

#include <algorithm>

#include "http/json_body.h"

namespace roof::web {

using http::parse_json_body;
namespace {

using nlohmann::json;

constexpr Format kFormats[] = {Format::json, Format::csv, Format::report, Format::svg};

bool refuse(BodyRefusal& refusal, std::string reason, const std::string& field = "") {
  refusal = {"bad_request", std::move(reason)};
  if (!field.empty()) refusal.details["field"] = field;
  return false;
}

bool format_of(const json& name, Format& format) {
  for (Format known : kFormats) {
    if (name == format_name(known)) {
      format = known;
      return true;
    }
  }
  return false;
}

bool read_format(const json& body, Format& format, BodyRefusal& refusal) {
  auto found = body.find("format");
  if (found == body.end() || format_of(*found, format)) return true;
  return refuse(refusal, "format must be \"json\", \"csv\", \"report\" or \"svg\"", "format");
}

// "formats": one or more formats, each once.
bool read_formats(const json& body, std::vector<Format>& formats, BodyRefusal& refusal) {
  auto found = body.find("formats");
  if (found == body.end()) return true;
  if (body.contains("format"))
    return refuse(refusal, "a request asks for one format or for formats, not both", "formats");
  if (!found->is_array() || found->empty())
    return refuse(refusal, "formats must be an array of one or more formats", "formats");
  for (std::size_t i = 0; i < found->size(); ++i) {
    std::string where = "formats[" + std::to_string(i) + "]";
    Format format;
    if (!format_of((*found)[i], format))
      return refuse(refusal, where + " must be \"json\", \"csv\", \"report\" or \"svg\"", where);
    if (std::find(formats.begin(), formats.end(), format) != formats.end())
      return refuse(refusal, where + " asks again for a format asked before", where);
    formats.push_back(format);
  }
  return true;
}

bool read_rows(const json& body, std::vector<std::vector<std::string>>& rows,
               BodyRefusal& refusal) {
  auto found = body.find("rows");
  if (found == body.end() || !found->is_array())
    return refuse(refusal, "rows must be an array of rows", "rows");
  for (std::size_t r = 0; r < found->size(); ++r) {
    const json& row = (*found)[r];
    std::string where = "rows[" + std::to_string(r) + "]";
    if (!row.is_array()) return refuse(refusal, where + " must be an array of values", where);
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

}  // namespace

const char* format_name(Format format) {
  switch (format) {
    case Format::json:
      return "json";
    case Format::csv:
      return "csv";
    case Format::report:
      return "report";
    case Format::svg:
      return "svg";
  }
  return "";
}

bool parse_rows_request(std::string_view body, RowsRequest& request, BodyRefusal& refusal) {
  json parsed;
  if (!read_json_body(body, parsed, refusal)) return false;
  if (!parsed.is_object()) return refuse(refusal, "the body must be a JSON object");
  return read_format(parsed, request.format, refusal) &&
         read_formats(parsed, request.formats, refusal) && read_rows(parsed, request.rows, refusal);
}

}  // namespace roof::web
