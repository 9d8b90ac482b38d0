#include "web/rows_request.h"

#include "http/json_body.h"

namespace roof::web {

using http::parse_json_body;
namespace {

using nlohmann::json;

bool refuse(std::string& error, std::string reason) {
  error = std::move(reason);
  return false;
}

bool read_format(const json& body, Format& format, std::string& error) {
  auto found = body.find("format");
  if (found == body.end()) return true;
  if (*found == "json") {
    format = Format::json;
  } else if (*found == "csv") {
    format = Format::csv;
  } else if (*found == "report") {
    format = Format::report;
  } else if (*found == "svg") {
    format = Format::svg;
  } else {
    return refuse(error, "format must be \"json\", \"csv\", \"report\" or \"svg\"");
  }
  return true;
}

bool read_rows(const json& body, std::vector<std::vector<std::string>>& rows, std::string& error) {
  auto found = body.find("rows");
  if (found == body.end() || !found->is_array())
    return refuse(error, "rows must be an array of rows");
  for (std::size_t r = 0; r < found->size(); ++r) {
    const json& row = (*found)[r];
    std::string where = "rows[" + std::to_string(r) + "]";
    if (!row.is_array()) return refuse(error, where + " must be an array of values");
    std::vector<std::string>& values = rows.emplace_back();
    for (std::size_t v = 0; v < row.size(); ++v) {
      if (!row[v].is_string())
        return refuse(error,
                      where + "[" + std::to_string(v) + "] must be a string: the value as typed");
      values.push_back(row[v].get<std::string>());
    }
  }
  return true;
}

}  // namespace

bool parse_rows_request(std::string_view body, RowsRequest& request, std::string& error) {
  json parsed;
  if (!parse_json_body(body, parsed, error)) return false;
  if (!parsed.is_object()) return refuse(error, "the body must be a JSON object");
  return read_format(parsed, request.format, error) && read_rows(parsed, request.rows, error);
}

}  // namespace roof::web
