// The computation of rows of one shape, answered as ROOFCALC writes them for the same rows.
#pragma once

#include <cstddef>
#include <string_view>

#include "http/answer.h"
#include "web/rows_request.h"

namespace roof::web {

// ROOFWEB's answers are the server's (http/answer.h).
using http::Answer;
using http::error_answer;

// POST /api/shapes/NAME/rows with
// {"format":"json"|"csv"|"report"|"svg","rows":[["3000","1200","90"]]}: each row holds the values
// as typed, in the order of the dialog's prompts; the rows are numbered as the lines of an input
// file, from 1.
// - json (the default): {"rows":[...]}, each row the object that ROOFCALC --format json writes;
// - csv: what ROOFCALC --format csv writes;
// - report: what ROOFCALC --format report writes, in UTF-8; when a row fails, status 422 and the
//   lines that ROOFCALC writes on its standard error stream instead;
// - svg: {"rows":[...]}, each row {"file":1,"line":1,"svg":"..."} with the drawing that ROOFCALC
//   --format svg writes for it, or the json format's error object.
// {"formats":["json","report","svg"],"rows":...} asks for several at once, for one request where
// the page shows a row's results, report and drawing: one JSON object with a member for each
// format, named as it, holding what the answer of that format alone holds: "json" and "svg" the
// array of rows, "csv" and "report" the text, byte for byte, as a string; a report with a row that
// fails is "report_errors" instead, the lines of the 422, and the answer stays 200.
// "takeoff": true or {"work_width":MM,...} adds each computed json row's takeoff after its
// values, as ROOFCALC --format json --takeoff writes it with the same settings.
// 404 no_shape for an unknown shape, 400 (bad_json, bad_request) for a body that is not such a
// request, 413 too_many_rows past most_rows().
Answer rows_answer(std::string_view shape_name, std::string_view body);

// The most rows of `request`: kMaxDrawingRows where it draws; else kMaxRows shared among the
// formats asked, so that the answer of several stays within the bytes of the largest of one.
std::size_t most_rows(const RowsRequest& request);

}  // namespace roof::web
