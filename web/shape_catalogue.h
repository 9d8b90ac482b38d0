// The shapes as the page shows them: the table of ROOFCALC --help with the menu's number and name
// of each shape, its name as a quote writes it, and the dialog's prompt of each typed value, in
// UTF-8.
#pragma once

#include "http/answer.h"

namespace roof::web {

// ROOFWEB's answers are the server's (http/answer.h).
using http::Answer;
using http::error_answer;

// GET /api/shapes: {"shapes":[{"number":1,"title":"ドーム屋根 (半球面形)",
// "display_title":"ドーム屋根（半球面形）","name":"CAPFULL",
// "meaning":...,"columns":[{"kind":"input","symbol":"R1","label":"下側・半弦長 R1(mm)",
// "unit":"mm","meaning":...,"width":10,"decimals":3},...]},...]}
Answer shapes_answer();

}  // namespace roof::web
