// What serves a request, found by its head alone before its body is read: an answer kept for as
// long as the server runs, a computation on the body, or a refusal. The server is given a router,
// which finds it; it knows nothing of the paths it serves.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "http/answer.h"
#include "http/http_head.h"

namespace roof::http {

// How a request is served: a fixed answer, a computation on its body, or a refusal (404, 405).
struct Route {
  const Answer* fixed = nullptr;  // kept by the router, which outlives every request
  std::function<Answer(std::string_view body)> compute;
  bool on_pool = false;  // waits on a store: never run on the I/O thread, however small
  BodyType body_type;    // what a computation's body must be sent as
  Answer refusal;        // when neither is set
};

// The route of a request by its head (its method and target, mostly).
using Router = std::function<Route(const RequestHead& head)>;

// A route that refuses with `status` and `code`, and with the methods the path takes in Allow.
Route refused(int status, std::string_view code, std::string message, std::string allow = "");
// 405 for a path that takes only `allow`.
Route wrong_method(std::string_view method, std::string_view path, const char* allow);
// 404 for a path that nothing serves.
Route no_route(std::string_view method, std::string_view path);

// Runs the route's computation on `body`, or returns its fixed answer or refusal.
Answer answer_of(const Route& route, std::string_view body);

}  // namespace roof::http
