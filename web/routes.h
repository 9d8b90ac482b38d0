// What serves each request, found by its method and path alone, before its body is read: the
// page's files and the shapes, answered as they were made at start, and the computations, which
// answer from the body.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "web/answer.h"

namespace roof::web {

// The answers that never change while the server runs, by path.
using FixedAnswers = std::map<std::string, Answer, std::less<>>;

// Each page file with the page's policy ("/" being the page itself), and GET /api/shapes.
FixedAnswers fixed_answers();

// How a request is served: a fixed answer, a computation on its body, or a refusal (404, 405).
struct Route {
  const Answer* fixed = nullptr;
  Answer (*compute)(std::string_view argument, std::string_view body) = nullptr;
  std::string argument;  // the shape's name of /api/shapes/NAME/rows
  Answer refusal;        // when neither is set
};

// The route of `method` on `target` (a path, perhaps with a query, which is not read).
Route find_route(const FixedAnswers& fixed, std::string_view method, std::string_view target);

// Runs the route's computation on `body`, or returns its fixed answer or refusal.
Answer answer_of(const Route& route, std::string_view body);

}  // namespace roof::web
