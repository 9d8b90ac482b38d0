#include "web/rows_answer.h"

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

// Computes the row numbered `line` and adds its output; false, with the row's error in `error`,
// when it fails.
bool add_row(RowOutput& out, long line, const std::vector<std::string>& typed, RowError& error) {
  return run_typed_row(out, {1, line}, typed, error);
}

void add_row(RowOutput& out, long line, const std::vector<std::string>& typed) {
  RowError error;
  add_row(out, line, typed, error);
}

// The objects of ROOFCALC's JSON Lines as the members of one array.
Answer json_answer(RowOutput& out, const RowsRequest& request) {
  std::string body = "{\"rows\":[";
  for (std::size_t i = 0; i < request.rows.size(); ++i) {
    add_row(out, static_cast<long>(i + 1), request.rows[i]);
    if (i > 0) body.push_back(',');
    body.append(out.text, 0, out.text.size() - 1);  // without its line end
    out.text.clear();
  }
  body.append("]}");
  return {200, "application/json", std::move(body)};
}

// {"rows":[...]}: each computed row's drawing as ROOFCALC --format svg writes it, a string in
// {"file":1,"line":1,"svg":"<?xml ..."}, and each failed row's error as the json format has it.
Answer svg_answer(RowOutput& out, const RowsRequest& request) {
  std::string body = "{\"rows\":[";
  out.drawing = [&](RowPlace place, const Real* columns) {
    body += "{\"file\":" + std::to_string(place.file) + ",\"line\":" + std::to_string(place.line) +
            ",\"svg\":" + nlohmann::json(roof_svg(out.shape, columns)).dump() + "}";
    return true;
  };
  for (std::size_t i = 0; i < request.rows.size(); ++i) {
    if (i > 0) body.push_back(',');
    RowError error;
    long line = static_cast<long>(i + 1);
    if (add_row(out, line, request.rows[i], error)) continue;
    std::string failed;
    append_json_error(failed, {1, line}, error);
    body.append(failed, 0, failed.size() - 1);  // without its line end
  }
  body.append("]}");
  return {200, "application/json", std::move(body)};
}

Answer text_answer(RowOutput& out, const RowsRequest& request) {
  write_start(out);
  for (std::size_t i = 0; i < request.rows.size(); ++i)
    add_row(out, static_cast<long>(i + 1), request.rows[i]);
  if (!out.errors.empty()) return {422, "text/plain; charset=utf-8", std::move(out.errors)};
  if (out.format == Format::csv) return {200, "text/csv; charset=utf-8", std::move(out.text)};
  return {200, "text/plain; charset=utf-8", platform::utf8_of(out.text)};
}

}  // namespace

Answer rows_answer(std::string_view shape_name, std::string_view body) {
  const Shape* shape = find_shape(shape_name);
  if (shape == nullptr) return error_answer(404, "no shape named " + std::string(shape_name));
  RowsRequest request;
  std::string error;
  if (!parse_rows_request(body, request, error)) return error_answer(400, error);
  std::size_t most = request.format == Format::svg ? kMaxDrawingRows : kMaxRows;
  if (request.rows.size() > most)
    return error_answer(413, "a request may have at most " + std::to_string(most) + " rows" +
                                 (request.format == Format::svg ? " to draw" : ""));
  RowOutput out(*shape, request.format);
  if (request.format == Format::json) return json_answer(out, request);
  if (request.format == Format::svg) return svg_answer(out, request);
  return text_answer(out, request);
}

}  // namespace roof::web
