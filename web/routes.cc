/*
 * Finds what answers a request from its method and path, leaving the query aside. The path is
 * matched first and the method second, so a known path asked with a wrong method gets 405 and an
 * unknown one 404. A fixed answer is handed out as a pointer into the map built at start, while a
 * computation is handed out as a function to be run on the body later.
 */
#include "web/routes.h"

#include <memory>

#include "http/http_text.h"
#include "web/input_file.h"
#include "web/page_files.h"
#include "web/rows_answer.h"
#include "web/shape_catalogue.h"

namespace roof::web {

using http::split_target;
namespace {

// The page may load nothing from another site, and nothing may frame it.
constexpr const char* kPagePolicy =
    "default-src 'self'; img-src 'self' data:; frame-ancestors 'none'; form-action 'none'";

Answer page_answer(const PageFile& file) {
  return {200,
          media_type_of(file.path),
          "",
          {{"Content-Security-Policy", kPagePolicy}, {"Cache-Control", "no-cache"}},
          file.bytes};
}

// The name in /api/shapes/NAME/rows, or "" when `path` is no such path.
std::string_view shape_of_rows_path(std::string_view path) {
  constexpr std::string_view kStart = "/api/shapes/", kEnd = "/rows";
  if (!path.starts_with(kStart) || !path.ends_with(kEnd)) return {};
  // In "/api/shapes/rows" the start and the end share a slash: 16 characters against 12 + 5 = 17.
  // Without this test the length below would wrap round and "rows" pass for a shape's name.
  if (path.size() <= kStart.size() + kEnd.size()) return {};
  std::string_view name = path.substr(kStart.size(), path.size() - kStart.size() - kEnd.size());
  return name.find('/') == std::string_view::npos ? name : std::string_view();
}

}  // namespace

FixedAnswers fixed_answers() {
  FixedAnswers fixed;
  for (std::size_t i = 0; i < kPageFileCount; ++i)
    fixed.emplace(kPageFiles[i].path, page_answer(kPageFiles[i]));
  fixed.emplace("/", page_answer(*find_page_file("/")));
  fixed.emplace("/api/shapes", shapes_answer());
  return fixed;
}

Route find_route(const FixedAnswers& fixed, std::string_view method, std::string_view target) {
  std::string_view path = split_target(target).path;
  Route route;
  if (auto found = fixed.find(path); found != fixed.end()) {
    if (method != "GET") return wrong_method(method, path, "GET");
    route.fixed = &found->second;
  } else if (std::string_view shape = shape_of_rows_path(path); !shape.empty()) {
    if (method != "POST") return wrong_method(method, path, "POST");
    // The name is copied because the view points into the request's target, which the function may
    // outlive.
    route.compute = [shape = std::string(shape)](std::string_view body) {
      return rows_answer(shape, body);
    };
  } else if (path == "/api/input-file") {
    if (method != "POST") return wrong_method(method, path, "POST");
    route.compute = input_file_answer;
  } else {
    return http::no_route(method, path);
  }
  return route;
}

http::Router page_router() {
  // Routes point into this map, so each copy of the router shares it and keeps it alive.
  auto fixed = std::make_shared<const FixedAnswers>(fixed_answers());
  return [fixed](const http::RequestHead& head) {
    return find_route(*fixed, head.method, head.target);
  };
}

http::Router with_answers(FixedAnswers answers, http::Router others) {
  auto kept = std::make_shared<const FixedAnswers>(std::move(answers));
  return [kept, others = std::move(others)](const http::RequestHead& head) {
    auto found = kept->find(split_target(head.target).path);
    // Another method on a path found here is not refused here: the router behind decides, with 404
    // if it does not know the path.
    if (found == kept->end() || head.method != "GET") return others(head);
    Route route;
    route.fixed = &found->second;
    return route;
  };
}

}  // namespace roof::web
