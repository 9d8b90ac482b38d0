// The computation of rows of one shape, answered as ROOFCALC writes them for the same rows.
#pragma once

#include <string_view>

#include "http/answer.h"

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
// 404 for an unknown shape, 400 with the reason for a body that is not such a request, 413 for more
// than kMaxRows rows, or kMaxDrawingRows to draw.
Answer rows_answer(std::string_view shape_name, std::string_view body);

}  // namespace roof::web
