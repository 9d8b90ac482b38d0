/*
 * Checks the JSON that rows_answer and input_file_answer give back, both for refused requests and
 * for rows that fail inside an accepted one. The refusal tests run tables of bodies through
 * expect_refusal, which compares status, code, reason and details. The row tests call
 * catch_failures_per_row() before their first computation and clear the failure hook at their end,
 * so that later tests start without it. The last test asks for each format alone and for all
 * together, and compares the two.
 */
#include "web/rows_answer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "calc/row_fault.h"
#include "frame/record_format.h"
#include "web/input_file.h"

namespace roof::web {
namespace {

using nlohmann::json;

// {"rows":[["3000","1200","90"], ... `count` times]} with `members` before the rows.
std::string many_rows(std::size_t count, const std::string& members = "") {
  // `members` goes in just before "rows", so it must be empty or end with its own comma, as
  // "\"format\":\"svg\"," does.
  std::string body = "{" + members + "\"rows\":[";
  for (std::size_t i = 0; i < count; ++i)
    body += i > 0 ? ",[\"3000\",\"1200\",\"90\"]" : "[\"3000\",\"1200\",\"90\"]";
  return body + "]}";
}

struct Refusal {
  int status;
  const char* code;
  json details;        // beside "error" and "code"
  const char* reason;  // the start of "error", the English reason as it was before the codes
};

// Returns void because ASSERT_TRUE leaves the function with a plain return. `what` names the case
// in each message, as one call serves a whole table.
void expect_refusal(const Answer& answer, const Refusal& expected, const std::string& what) {
  EXPECT_EQ(answer.status, expected.status) << what;
  // With exceptions off, a body that is not JSON gives a discarded value, so the next check fails
  // and shows the body instead of throwing.
  json body = json::parse(answer.body, nullptr, false);
  ASSERT_TRUE(body.is_object()) << what << ": " << answer.body;
  EXPECT_EQ(body.value("code", ""), expected.code) << what;
  EXPECT_TRUE(body.value("error", "").starts_with(expected.reason)) << what << ": " << body;
  // Once the two members already checked are gone, the rest must equal the details exactly: an
  // unexpected extra member fails as a missing one does.
  body.erase("code");
  body.erase("error");
  EXPECT_EQ(body, expected.details) << what;
}

TEST(RowsAnswer, RefusalsCarryTheirCodeAndWhatItIsAbout) {
  struct Case {
    const char* shape;
    std::string body;
    Refusal refusal;
  };
  // An empty object, not a default json, which is null: a refusal without details leaves {} after
  // the erasures, and {} does not equal null.
  const json none = json::object();
  // The counts are one past each bound: 10001 for one format, 5001 for two (10000 / 2 = 5000), and
  // 201 wherever svg is asked, where the share of three formats (10000 / 3 = 3333) does not apply.
  const Case cases[] = {
      {"NOSHAPE", "{\"rows\":[]}", {404, "no_shape", none, "no shape named NOSHAPE"}},
      {"CONEFULL", "{\"rows\":", {400, "bad_json", none, "the body is not JSON"}},
      {"CONEFULL", "[1]", {400, "bad_request", none, "the body must be a JSON object"}},
      {"CONEFULL",
       "{\"rows\":[[\"1\"],5]}",
       {400, "bad_request", {{"field", "rows[1]"}}, "rows[1] must be an array of values"}},
      {"CONEFULL",
       "{\"format\":\"pdf\",\"rows\":[]}",
       {400, "bad_request", {{"field", "format"}}, "format must be"}},
      {"CONEFULL",
       many_rows(10001),
       {413, "too_many_rows", {{"limit", 10000}}, "a request may have at most 10000 rows"}},
      {"CONEFULL",
       many_rows(201, "\"format\":\"svg\","),
       {413, "too_many_rows", {{"limit", 200}}, "a request may have at most 200 rows to draw"}},
      // Several formats share the bound of one, or take the drawings' where they draw.
      {"CONEFULL",
       many_rows(5001, "\"formats\":[\"json\",\"report\"],"),
       {413, "too_many_rows", {{"limit", 5000}}, "a request may have at most 5000 rows"}},
      {"CONEFULL",
       many_rows(201, "\"formats\":[\"json\",\"report\",\"svg\"],"),
       {413, "too_many_rows", {{"limit", 200}}, "a request may have at most 200 rows to draw"}},
  };
  // A body of 10001 rows is over 200 kilobytes, so only its start goes into a failure message.
  for (const Case& c : cases)
    expect_refusal(rows_answer(c.shape, c.body), c.refusal, c.body.substr(0, 60));
  // At the bound, the answer.
  EXPECT_EQ(rows_answer("CONEFULL", many_rows(200, "\"format\":\"svg\",")).status, 200);
  EXPECT_EQ(rows_answer("CONEFULL", many_rows(10000)).status, 200);
  EXPECT_EQ(rows_answer("CONEFULL", many_rows(200, "\"formats\":[\"svg\",\"json\"],")).status, 200);
  EXPECT_EQ(rows_answer("CONEFULL", many_rows(5000, "\"formats\":[\"json\",\"csv\"],")).status,
            200);
}

TEST(InputFileAnswer, RefusalsCarryTheirCodeAndWhatItIsAbout) {
  std::string lines;
  // One line more than a file may have. The text is put into the body through json's dump() below,
  // which escapes the line ends as a JSON string needs.
  for (int i = 0; i < 10001; ++i) lines += "3000 1200 90\n";
  const struct {
    std::string body;
    Refusal refusal;
  } cases[] = {
      {"{", {400, "bad_json", json::object(), "the body is not JSON"}},
      {"{\"text\":1}",
       {400,
        "bad_request",
        {{"field", "text"}},
        "the body must be an object with the file's text"}},
      {json{{"text", lines}}.dump(),
       {413, "too_many_rows", {{"limit", 10000}}, "a file may have at most 10000 rows"}},
  };
  for (const auto& c : cases)
    expect_refusal(input_file_answer(c.body), c.refusal, c.body.substr(0, 40));
}

// The code of each error row, in the json rows and in the drawings' alike: the dialog's failure
// code, the fault's with its statement and function, or the check's.
TEST(RowsAnswer, EachErrorRowHasTheCodeOfItsReason) {
  catch_failures_per_row();
  // A braced list becomes a json object only when each element is itself a pair that starts with a
  // string. So {"3000", "1200"} is an array of two values, while {{"statement", 203}} is an
  // object. The cases with 1000 and 1000 or 6000 and 6000 show that equal radii count as not
  // below.
  const struct {
    const char* shape;
    json row;
    const char* code;
    json fault = json::object();  // a fault's statement and function
  } cases[] = {
      {"CONEFULL", {"3000", "abc", "90"}, "F6103"},
      {"CONEFULL", {"..5", "1200", "90"}, "F6102"},
      {"CONEFULL", {"1E39", "1200", "90"}, "F6104"},
      {"CONEFULL", {"00000000017", "1200", "90"}, "too_many_columns"},
      {"CONEFULL", {"0", "1200", "90"}, "not_positive"},
      {"CONEFULL", {"3000", "1200"}, "missing"},
      {"CONEFULL", {"3000", "1200", "90", "1"}, "too_many_values"},
      {"CONEFULL", {"1000", "100", "360"}, "h_too_low"},
      {"CONEFULL", {"1E-30", "1E10", "90"}, "M6104", {{"statement", 203}}},
      {"CAPZONE",
       {"1E-20", "1E-20", "1E-30", "1E-30"},
       "M6201",
       {{"statement", 205}, {"function", "asin"}}},
      {"CAPZONE", {"1E-30", "1E-30", "1E-30", "1E30"}, "M6103", {{"statement", 204}}},
      {"CONECUT", {"1000", "1000", "500", "90"}, "r2_not_below_r1"},
      {"RINGGBL", {"5000", "6000", "3000", "1500", "1000", "45"}, "rcnt_not_below_rout"},
      {"RINGGBL", {"9000", "6000", "6000", "1500", "1000", "45"}, "rint_not_below_rcnt"},
  };
  for (const auto& c : cases) {
    for (const char* format : {"json", "svg"}) {
      // json::array keeps the single row inside an outer array, so "rows" is [[...]] whatever the
      // row holds.
      Answer answer =
          rows_answer(c.shape, json{{"format", format}, {"rows", json::array({c.row})}}.dump());
      // A failed row does not change the status in these two formats: its error object stands in
      // the row's place.
      ASSERT_EQ(answer.status, 200) << answer.body;
      json row = json::parse(answer.body).at("rows").at(0);
      EXPECT_EQ(row.value("code", ""), c.code) << format << " " << row;
      EXPECT_TRUE(row.contains("error")) << format << " " << row;
      // Collects just the keys that are present, so a row that carries a statement or function its
      // case does not list fails too.
      json fault = json::object();
      for (const char* key : {"statement", "function"})
        if (row.contains(key)) fault[key] = row[key];
      EXPECT_EQ(fault, c.fault) << format << " " << row;
    }
  }
  set_failure_hook(nullptr);
}

// One request for several formats answers what each answers alone: the same rows, the report's and
// the drawings' bytes, in the order asked.
TEST(RowsAnswer, SeveralFormatsAreTheAnswersOfEachAlone) {
  catch_failures_per_row();
  // Each row has three values, so the lists stay arrays. If all rows had exactly two strings, json
  // would read them as the pairs of an object, and json::array would be needed.
  const json computing = {{"3000", "1200", "90"}, {"1000", "200", "45"}};
  const json failing = {{"3000", "1200", "90"}, {"1000", "100", "360"}, {"1E-30", "1E10", "90"}};
  for (const json& rows : {computing, failing}) {
    SCOPED_TRACE(rows.dump());
    auto alone = [&](const char* format) {
      return rows_answer("CONEFULL", json{{"format", format}, {"rows", rows}}.dump());
    };
    Answer several = rows_answer(
        "CONEFULL", json{{"formats", {"svg", "json", "report", "csv"}}, {"rows", rows}}.dump());
    ASSERT_EQ(several.status, 200) << several.body;
    EXPECT_EQ(several.media_type, "application/json");
    // The order asked is checked on the raw text, because json keeps an object's members sorted by
    // name and parsing loses the order.
    EXPECT_TRUE(several.body.starts_with("{\"svg\":[")) << several.body.substr(0, 40);
    json answer = json::parse(several.body);
    EXPECT_EQ(answer.at("json"), json::parse(alone("json").body).at("rows"));
    EXPECT_EQ(answer.at("svg"), json::parse(alone("svg").body).at("rows"));
    // The csv text is compared after JSON unescaping with the bytes of the plain answer; the json
    // and svg rows are compared as parsed values.
    EXPECT_EQ(answer.at("csv").get<std::string>(), alone("csv").body);
    Answer report = alone("report");
    // One failing row turns the whole report into its error lines: alone that is a 422, among
    // several formats a member under another name.
    bool fails = rows == failing;
    EXPECT_EQ(report.status, fails ? 422 : 200);
    EXPECT_EQ(answer.value(fails ? "report_errors" : "report", ""), report.body);
    EXPECT_FALSE(answer.contains(fails ? "report" : "report_errors"));
    // svg, json, csv and one of "report" or "report_errors": a failed report still takes just one
    // member.
    EXPECT_EQ(answer.size(), 4u);
  }
  set_failure_hook(nullptr);
}

}  // namespace
}  // namespace roof::web
