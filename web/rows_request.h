// The body of a computation request: the formats and the rows of typed values.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/row_output.h"
#include "calc/takeoff.h"
#include "http/json_body.h"

namespace roof::web {

using http::BodyRefusal;
using http::read_json_body;
using http::refusal_answer;

struct RowsRequest {
  Format format = Format::json;
  // The formats of a request for several at once ("formats"), in the order asked; empty for one
  // ("format").
  std::vector<Format> formats;
  std::vector<std::vector<std::string>> rows;  // each value as typed, in UTF-8
  // The takeoff after each json row's values, by these settings ("takeoff"); empty: none.
  std::optional<TakeoffSettings> takeoff;
};

// True when `request` asks for `format`, alone or among its formats.
bool asks_for(const RowsRequest& request, Format format);

// Reads {"format":...,"rows":[[...],...]}, or {"formats":[...],"rows":...}, either with
// "takeoff": true or {"work_width":MM,...}. False with the refusal (bad_json, bad_request and the
// field at fault) when the body is not JSON, not such an object, holds a value that is not a
// string, or a takeoff setting that is not a number in its range.
bool parse_rows_request(std::string_view body, RowsRequest& request, BodyRefusal& refusal);

}  // namespace roof::web
