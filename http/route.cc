/*
 * Builds refusals as routes and turns a route into its answer; a refusal leaves fixed and compute
 * unset, so answer_of falls through to it last.
 */
#include "http/route.h"

namespace roof::http {

Route refused(int status, std::string_view code, std::string message, std::string allow) {
  Route route;
  route.refusal = error_answer(status, code, message);
  // With no methods to name, as for no_route's 404, the answer carries no Allow field.
  if (!allow.empty()) route.refusal.fields.emplace_back("Allow", std::move(allow));
  return route;
}

Route wrong_method(std::string_view method, std::string_view path, const char* allow) {
  return refused(405, "wrong_method",
                 std::string(path) + " takes " + allow + ", not " + std::string(method), allow);
}

Route no_route(std::string_view method, std::string_view path) {
  return refused(404, "no_route", "no such path: " + std::string(method) + " " + std::string(path));
}

Answer answer_of(const Route& route, std::string_view body) {
  if (route.fixed != nullptr) return *route.fixed;
  if (route.compute != nullptr) return route.compute(body);
  return route.refusal;
}

}  // namespace roof::http
