// What serves each request, found by its method and path alone, before its body is read: the
// page's files and the shapes, answered as they were made at start, and the computations, which
// answer from the body. The estimates, kept in their store, are in front of them where this build
// keeps estimates (web/roofweb_router.h).
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "http/answer.h"
#include "http/route.h"

namespace roof::web {

// ROOFWEB's answers and routes are the server's (http/answer.h, http/route.h).
using http::Answer;
using http::answer_of;
using http::error_answer;
using http::refused;
using http::Route;
using http::wrong_method;

// The answers that never change while the server runs, by path.
using FixedAnswers = std::map<std::string, Answer, std::less<>>;

// Each page file with the page's policy ("/" being the page itself), and GET /api/shapes.
FixedAnswers fixed_answers();

// The route of `method` on `target` (a path, perhaps with a query) among the fixed answers and
// the computations; 404 or 405 for any other.
Route find_route(const FixedAnswers& fixed, std::string_view method, std::string_view target);

// The router of the fixed answers and the computations: find_route on fixed_answers().
http::Router page_router();

// `others` with `answers` in front of it: GET of their paths answers them, and every other
// request goes on to `others`.
http::Router with_answers(FixedAnswers answers, http::Router others);

}  // namespace roof::web
