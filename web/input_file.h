// The rows of a ROOFCALC input file, for the page to load into its job.
#pragma once

#include <string_view>

#include "http/answer.h"

namespace roof::web {

// ROOFWEB's answers are the server's (http/answer.h).
using http::Answer;
using http::error_answer;

// POST /api/input-file with {"text":"..."}: {"rows":[{"line":3,"values":["3000","1200","90"]}]},
// the lines that ROOFCALC takes as rows with their fields as ROOFCALC splits them (blank and
// comment lines and a first row of column names left out; at most one field more than a shape
// takes). 400 (bad_json, bad_request) for a body that is not such a request, 413 too_many_rows for
// more than kMaxRows rows.
Answer input_file_answer(std::string_view body);

}  // namespace roof::web
