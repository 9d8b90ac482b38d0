/*
 * Calls find_route and the routers directly, with no server or socket, on the real page files and
 * shapes. A route shows its kind by what is set in it: fixed for a stored answer, compute for one
 * made from the body, or a refusal with its status. The fixed answers stay in a local variable
 * while routes are examined, since a route only points into them.
 */
#include "web/routes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/file_bytes.h"

namespace roof::web {
namespace {

TEST(Routes, ThePagesFilesAreFoundByTheirExactPath) {
  const FixedAnswers fixed = fixed_answers();
  // The last target has a query, which must not keep "/" from being found.
  for (const char* target :
       {"/", "/index.html", "/main.js", "/style.css", "/api/shapes", "/?x=1"}) {
    Route route = find_route(fixed, "GET", target);
    // ASSERT and not EXPECT, as the next line dereferences the pointer.
    ASSERT_NE(route.fixed, nullptr) << target;
    EXPECT_EQ(route.fixed->status, 200) << target;
  }
  EXPECT_EQ(find_route(fixed, "GET", "/").fixed->bytes(),
            find_route(fixed, "GET", "/index.html").fixed->bytes());
  EXPECT_FALSE(find_route(fixed, "GET", "/main.js").fixed->fields.empty());  // the page's policy
}

TEST(Routes, EveryFileOfThePageFolderIsServedAsItIs) {
  namespace fs = std::filesystem;
  std::error_code error;
  // With the error code passed, a folder that cannot be reached gives false instead of an
  // exception, and the test is skipped.
  if (!fs::is_directory(ROOF_PAGE_SOURCE_DIR, error))
    GTEST_SKIP() << "the sources' page folder is not reachable here: " << ROOF_PAGE_SOURCE_DIR;
  const FixedAnswers fixed = fixed_answers();
  std::size_t files = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(ROOF_PAGE_SOURCE_DIR)) {
    std::string name = entry.path().filename().string();
    Route route = find_route(fixed, "GET", "/" + name);
    ASSERT_NE(route.fixed, nullptr) << "web/page/" << name << " is not served";
    // Compares the compiled-in bytes with the source file, so a file changed without a rebuild
    // fails here.
    EXPECT_EQ(route.fixed->bytes(), roof_test::file_bytes(entry.path().string())) << name;
    ++files;
  }
  // An empty folder would pass the loop without a single check; at least 11 files must have been
  // compared.
  EXPECT_GT(files, 10u);
}

TEST(Routes, AnyOtherPathIsNotFound) {
  const FixedAnswers fixed = fixed_answers();
  // Near misses of served paths: a dot replaced by another character, a slash added or doubled, an
  // empty shape name, and one with a slash inside.
  for (const char* target :
       {"/mainXjs", "/main/js", "/styleXcss", "/index_html", "/main.js/", "//main.js",
        "/api/shapes/", "/api/shapes//rows", "/api/shapes/a/b/rows", "/api/shapes/CONEFULL/rowsX",
        "/api/input-file/x", "", "*"}) {
    // The method makes no difference on an unknown path: it is 404 each time, not 405.
    for (const char* method : {"GET", "POST", "DELETE"}) {
      Route route = find_route(fixed, method, target);
      EXPECT_EQ(route.fixed, nullptr) << method << " " << target;
      EXPECT_EQ(route.compute, nullptr) << method << " " << target;
      EXPECT_EQ(route.refusal.status, 404) << method << " " << target;
    }
  }
}

TEST(Routes, ComputationsTakeTheirShapeFromThePath) {
  const FixedAnswers fixed = fixed_answers();
  Route rows = find_route(fixed, "POST", "/api/shapes/CONEFULL/rows");
  ASSERT_NE(rows.compute, nullptr);
  Answer answer = answer_of(rows, R"({"rows":[["3000","1200","90"]]})");
  EXPECT_EQ(answer.status, 200) << answer.body;
  EXPECT_NE(answer.body.find(R"("AREA":"7.613")"), std::string::npos) << answer.body;
  // The route is found, since find_route does not look the name up; the 404 comes from the
  // computation, which knows no shape CONE.
  EXPECT_EQ(answer_of(find_route(fixed, "POST", "/api/shapes/CONE/rows"), "{}").status, 404);
  EXPECT_NE(find_route(fixed, "POST", "/api/input-file").compute, nullptr);
}

TEST(Routes, AServedPathWithAnotherMethodSaysWhichItTakes) {
  const FixedAnswers fixed = fixed_answers();
  struct Case {
    const char* method;
    const char* target;
    const char* allow;
  };
  for (const Case& c :
       {Case{"POST", "/", "GET"}, Case{"DELETE", "/api/shapes", "GET"},
        Case{"GET", "/api/shapes/CONEFULL/rows", "POST"}, Case{"PUT", "/api/input-file", "POST"}}) {
    Route route = find_route(fixed, c.method, c.target);
    EXPECT_EQ(route.refusal.status, 405) << c.method << " " << c.target;
    // Checked before the index below, which needs an entry to read.
    ASSERT_EQ(route.refusal.fields.size(), 1u);
    EXPECT_EQ(route.refusal.fields[0].second, c.allow);
  }
}

// The route of `method` on `target` as `router` finds it.
Route route_of(const http::Router& router, const char* method, const char* target) {
  http::RequestHead head;
  head.method = method;
  head.target = target;
  return router(head);
}

TEST(Routes, AnswersPutInFrontOfARouterServeTheirPathsToGetAlone) {
  // The path /main.js is in both routers, to show that the answer in front wins.
  http::Router router = with_answers({{"/bench/static", {200, "text/plain", "static"}},
                                      {"/main.js", {200, "text/plain", "in front"}}},
                                     page_router());
  Route own = route_of(router, "GET", "/bench/static?x=1");
  ASSERT_NE(own.fixed, nullptr);
  EXPECT_EQ(own.fixed->body, "static");
  EXPECT_EQ(route_of(router, "GET", "/main.js").fixed->body, "in front");
  // Every other request is the router's behind them.
  EXPECT_EQ(route_of(router, "POST", "/bench/static").refusal.status, 404);
  EXPECT_NE(route_of(router, "GET", "/index.html").fixed, nullptr);
  // This 405 is the page's own, passed through unchanged.
  EXPECT_EQ(route_of(router, "GET", "/api/shapes/CONEFULL/rows").refusal.status, 405);
  EXPECT_NE(route_of(router, "POST", "/api/shapes/CONEFULL/rows").compute, nullptr);
}

TEST(Routes, ARefusedRouteCarriesItsCode) {
  const FixedAnswers fixed = fixed_answers();
  // The code is read from the refusal's JSON body, so this also fails if the body does not parse.
  auto code = [](const Route& route) { return nlohmann::json::parse(route.refusal.body)["code"]; };
  EXPECT_EQ(code(find_route(fixed, "GET", "/nowhere")), "no_route");
  EXPECT_EQ(code(find_route(fixed, "PUT", "/api/input-file")), "wrong_method");
}

}  // namespace
}  // namespace roof::web
