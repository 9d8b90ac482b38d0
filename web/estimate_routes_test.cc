/*
 * Drives the estimates' API without a network: a request goes through estimate_route, or
 * find_route when the target is not one of the API's, and answer_of turns the route into an
 * answer. The one test first prepares what the refusals need: an estimate with a name no workbook
 * takes, an estimate made over the API, and a save on top of that one. A table of requests then
 * runs against the same store in order, and each answer must have the expected status, code and
 * details.
 */
#include "web/estimate_routes.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "calc/row_fault.h"
#include "estimate/store.h"
#include "frame/record_format.h"
#include "tests/temp_folder.h"

namespace roof::web {
namespace {

using nlohmann::json;

struct Asked {
  const char* method;
  std::string target;
  std::string body;
};

struct Refused {
  int status;
  const char* code;
  json details;  // beside "error" and "code"
};

// The estimates' refusals: each with its status, its code and what the code is about.
TEST(EstimateRoutes, RefusalsCarryTheirCodeAndWhatItIsAbout) {
  catch_failures_per_row();
  roof_test::TempFolder folder("roof-estimate-routes-");
  std::string path = folder.file("estimates.sqlite"), error;
  std::int64_t unworkable = 0;
  {
    // A name that a store written before the bound on texts may hold, which no workbook takes.
    auto store = estimate::Store::open(path, error);
    ASSERT_NE(store, nullptr) << error;
    estimate::Estimate named;
    // The explicit length keeps the NUL and the b; built from the literal alone, the string would
    // end at the NUL and be just "a".
    named.name = std::string("a\0b", 3);
    unworkable = store->create(named).id;
  }
  std::shared_ptr<EstimateStore> store = open_estimate_store(path, error);
  ASSERT_NE(store, nullptr) << error;
  const FixedAnswers fixed = fixed_answers();
  auto ask = [&](const Asked& asked) {
    Route route;
    if (!estimate_route(store.get(), asked.method, asked.target, route))
      route = find_route(fixed, asked.method, asked.target);
    return answer_of(route, asked.body);
  };
  Answer made = ask({"POST", "/api/estimates", R"({"name":"x"})"});
  ASSERT_EQ(made.status, 201) << made.body;
  std::string id = std::to_string(json::parse(made.body).at("id").get<std::int64_t>());
  // This save uses up revision 1, so the table's later PUT with revision 1 and the name z is stale
  // and gets 409.
  ASSERT_EQ(ask({"PUT", "/api/estimates/" + id, R"({"revision":1,"name":"y"})"}).status, 200);

  json many = json::array();
  // 1001 rows are one more than the limit of 1000 that the refusal reports.
  for (int i = 0; i < 1001; ++i) many.push_back({{"shape", "CONEFULL"}});
  // 1,000,000 pieces at 100,000,000 each make 100,000,000,000,000, above the limit of
  // 999,999,999,999.
  const json priceless = {{"rows",
                           {{{"shape", "CONEFULL"},
                             {"values", {"3000", "1200", "90"}},
                             {"count", 1000000},
                             {"unit_price", 100000000}}}}};
  // An empty object and not a default json, which is null and would not equal the body left after
  // the erasures below.
  const json none = json::object();
  const struct {
    Asked asked;
    Refused refused;
  } cases[] = {
      {{"GET", "/api/estimates/999", ""}, {404, "no_estimate", none}},
      {{"PUT", "/api/estimates/999", R"({"revision":1})"}, {404, "no_estimate", none}},
      {{"DELETE", "/api/estimates/999", ""}, {404, "no_estimate", none}},
      {{"GET", "/api/estimates/999/export.csv", ""}, {404, "no_estimate", none}},
      {{"PUT", "/api/estimates/" + id, R"({"revision":1,"name":"z"})"},
       {409, "stale_revision", none}},
      {{"POST", "/api/estimates", "{"}, {400, "bad_json", none}},
      {{"POST", "/api/estimates", "[]"}, {400, "bad_request", none}},
      {{"PUT", "/api/estimates/" + id, R"({"name":"z"})"},
       {400, "bad_field", {{"field", "revision"}}}},
      {{"POST", "/api/estimates", json{{"name", std::string(201, 'n')}}.dump()},
       {400, "text_too_long", {{"field", "name"}, {"limit", 200}}}},
      {{"POST", "/api/estimates", json{{"rows", many}}.dump()},
       {413, "too_many_rows", {{"limit", 1000}}}},
      {{"POST", "/api/estimates", priceless.dump()},
       {400, "amount_too_large", {{"limit", 999'999'999'999}}}},
      {{"GET", "/api/estimates?q=%zz", ""}, {400, "bad_request", {{"field", "q"}}}},
      {{"GET", "/api/estimates?after=0", ""}, {400, "bad_request", {{"field", "after"}}}},
      {{"GET", "/api/estimates/" + std::to_string(unworkable) + "/export.xlsx", ""},
       {409, "not_a_workbook", none}},
  };
  for (const auto& c : cases) {
    std::string what = std::string(c.asked.method) + " " + c.asked.target;
    Answer answer = ask(c.asked);
    EXPECT_EQ(answer.status, c.refused.status) << what << ": " << answer.body.substr(0, 200);
    // Parsing without exceptions gives a discarded value for a bad body, so the next check fails
    // with the request's name instead of a throw.
    json body = json::parse(answer.body, nullptr, false);
    ASSERT_TRUE(body.is_object()) << what;
    EXPECT_EQ(body.value("code", ""), c.refused.code) << what;
    EXPECT_FALSE(body.value("error", "").empty()) << what;
    // What is left after these erasures must equal the details exactly, so a missing or an extra
    // member fails the case.
    body.erase("code");
    body.erase("error");
    body.erase("estimate");  // a conflict's, the estimate as it is stored now
    EXPECT_EQ(body, c.refused.details) << what;
  }
  set_failure_hook(nullptr);
}

}  // namespace
}  // namespace roof::web
