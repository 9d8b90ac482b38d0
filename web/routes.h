// What serves each request, found by its method and path alone, before its body is read: the
// page's files and the shapes, answered as they were made at start, the computations, which
// answer from the body, and the estimates, kept in their store.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "http/answer.h"

namespace roof::web {

// ROOFWEB's answers are the server's (http/answer.h).
using http::Answer;
using http::error_answer;

// The answers that never change while the server runs, by path.
using FixedAnswers = std::map<std::string, Answer, std::less<>>;

// Each page file with the page's policy ("/" being the page itself), and GET /api/shapes.
FixedAnswers fixed_answers();

struct EstimateStore;

// How a request is served: a fixed answer, a computation on its body, or a refusal (404, 405).
struct Route {
  const Answer* fixed = nullptr;
  std::function<Answer(std::string_view body)> compute;
  bool on_pool = false;  // waits on the store: never run on the I/O thread, however small
  Answer refusal;        // when neither is set
};

// The route of `method` on `target` (a path, perhaps with a query, which only the estimates'
// list reads); the estimates' routes serve `estimates`.
Route find_route(const FixedAnswers& fixed, std::string_view method, std::string_view target,
                 EstimateStore* estimates = nullptr);

// A route that refuses with `status`, and with the methods the path takes in Allow.
Route refused(int status, std::string message, std::string allow = "");
// 405 for a path that takes only `allow`.
Route wrong_method(std::string_view method, std::string_view path, const char* allow);

// Runs the route's computation on `body`, or returns its fixed answer or refusal.
Answer answer_of(const Route& route, std::string_view body);

}  // namespace roof::web
