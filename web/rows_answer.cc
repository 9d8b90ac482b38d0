#include "web/rows_answer.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "calc/json_row.h"
#include "calc/run_rows.h"
#include "calc/shape_table.h"
#include "draw/roof_svg.h"
#include "platform/encoding.h"
#include "web/row_limits.h"
#include "web/rows_request.h"

namespace roof::web {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Computes the row numbered `line` and adds its output; false, with the row's error in `error`,
// when it fails.
bool add_row(RowOutput& out, long line, const std::vector<std::string>& typed, RowError& error) {
  return run_typed_row(out, {1, line}, typed, error);
}

void add_row(RowOutput& out, long line, const std::vector<std::string>& typed) {
  RowError error;
  add_row(out, line, typed, error);
}

// The objects of ROOFCALC's JSON Lines as the members of one array, each error with its code.
// With `takeoff`, each computed row's takeoff after its values, as ROOFCALC --takeoff writes it.
std::string json_rows(const Shape& shape, const Rows& rows,
                      const std::optional<TakeoffSettings>& takeoff) {
  RowOutput out(shape, Format::json);
  out.error_codes = true;
  out.takeoff = takeoff;
  std::string array = "[";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    add_row(out, static_cast<long>(i + 1), rows[i]);
    if (i > 0) array.push_back(',');
    array.append(out.text, 0, out.text.size() - 1);  // without its line end
    out.text.clear();
  }
  array.push_back(']');
  return array;
}

// Each computed row's drawing as ROOFCALC --format svg writes it, a string in
// {"file":1,"line":1,"svg":"<?xml ..."}, and each failed row's error as the json format has it.
std::string svg_rows(const Shape& shape, const Rows& rows) {
  RowOutput out(shape, Format::svg);
  std::string array = "[";
  out.drawing = [&](RowPlace place, const Real* columns) {
    array += "{\"file\":" + std::to_string(place.file) + ",\"line\":" + std::to_string(place.line) +
             ",\"svg\":" + nlohmann::json(roof_svg(out.shape, columns)).dump() + "}";
    return true;
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) array.push_back(',');
    RowError error;
    long line = static_cast<long>(i + 1);
    if (add_row(out, line, rows[i], error)) continue;
    std::string failed;
    append_json_error(failed, {1, line}, error, true);
    array.append(failed, 0, failed.size() - 1);  // without its line end
  }
  array.push_back(']');
  return array;
}

// What ROOFCALC writes for the rows in csv or as its report (in UTF-8); for a report with a row
// that fails, the lines of its standard error stream instead, and `failed`.
struct RowsText {
  std::string text;
  bool failed = false;
};

RowsText rows_text(const Shape& shape, Format format, const Rows& rows) {
  RowOutput out(shape, format);
  write_start(out);
  for (std::size_t i = 0; i < rows.size(); ++i) add_row(out, static_cast<long>(i + 1), rows[i]);
  if (!out.errors.empty()) return {std::move(out.errors), true};
  if (format == Format::csv) return {std::move(out.text)};
  return {platform::utf8_of(out.text)};
}

Answer single_answer(const Shape& shape, const RowsRequest& request) {
  if (request.format == Format::json)
    return {200, "application/json",
            "{\"rows\":" + json_rows(shape, request.rows, request.takeoff) + "}"};
  if (request.format == Format::svg)
    return {200, "application/json", "{\"rows\":" + svg_rows(shape, request.rows) + "}"};
  RowsText written = rows_text(shape, request.format, request.rows);
  if (written.failed) return {422, "text/plain; charset=utf-8", std::move(written.text)};
  if (request.format == Format::csv)
    return {200, "text/csv; charset=utf-8", std::move(written.text)};
  return {200, "text/plain; charset=utf-8", std::move(written.text)};
}

// One object with a member for each format asked, in the order asked: what the answer of that
// format alone holds ("json", "svg": its rows; "csv", "report": its text as a string), and for a
// report with a row that fails, "report_errors" in place of "report": the lines of the 422.
Answer several_answer(const Shape& shape, const RowsRequest& request) {
  std::string body = "{";
  for (Format format : request.formats) {
    if (body.size() > 1) body.push_back(',');
    std::string member;
    if (format == Format::json) {
      member = json_rows(shape, request.rows, request.takeoff);
    } else if (format == Format::svg) {
      member = svg_rows(shape, request.rows);
    } else {
      RowsText written = rows_text(shape, format, request.rows);
      member = nlohmann::json(written.text).dump();
      if (written.failed) {
        body += nlohmann::json(format_name(format) + std::string("_errors")).dump() + ":" + member;
        continue;
      }
    }
    body += nlohmann::json(format_name(format)).dump() + ":" + member;
  }
  body.push_back('}');
  return {200, "application/json", std::move(body)};
}

}  // namespace

std::size_t most_rows(const RowsRequest& request) {
  if (asks_for(request, Format::svg)) return kMaxDrawingRows;
  return kMaxRows / std::max<std::size_t>(1, request.formats.size());
}

Answer rows_answer(std::string_view shape_name, std::string_view body) {
  const Shape* shape = find_shape(shape_name);
  if (shape == nullptr)
    return error_answer(404, "no_shape", "no shape named " + std::string(shape_name));
  RowsRequest request;
  BodyRefusal refusal;
  if (!parse_rows_request(body, request, refusal)) return refusal_answer(refusal);
  std::size_t most = most_rows(request);
  if (request.rows.size() > most)
    return error_answer(413, "too_many_rows",
                        "a request may have at most " + std::to_string(most) + " rows" +
                            (asks_for(request, Format::svg) ? " to draw" : ""),
                        {{"limit", most}});
  if (!request.formats.empty()) return several_answer(*shape, request);
  return single_answer(*shape, request);
}

}  // namespace roof::web
