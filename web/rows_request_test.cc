/*
 * Checks how parse_rows_request reads a body: first the formats and typed values, then the takeoff
 * settings, then the refusals. The accepted bodies are compared with the fields of the request
 * they fill, the refused ones with the start of the reason, the code and the field. Parsing adds
 * to the lists of the request it is given, so each body gets a request of its own. No row is
 * computed here.
 */
#include "web/rows_request.h"

#include <gtest/gtest.h>

namespace roof::web {
namespace {

TEST(RowsRequest, ReadsTheFormatAndTheTypedValues) {
  RowsRequest request;
  BodyRefusal refusal;
  // "1.2E3" and "12+2" must come through unchanged, since parsing does not judge whether a value
  // is a number. The empty second row is accepted as well.
  ASSERT_TRUE(parse_rows_request(R"({"format":"csv","rows":[["3000","1.2E3","12+2"],[]]})", request,
                                 refusal))
      << refusal.reason;
  EXPECT_EQ(request.format, Format::csv);
  EXPECT_TRUE(request.formats.empty());
  ASSERT_EQ(request.rows.size(), 2u);
  EXPECT_EQ(request.rows[0], (std::vector<std::string>{"3000", "1.2E3", "12+2"}));
  EXPECT_TRUE(request.rows[1].empty());
  // A new request, as the first one already holds two rows that another parse would add to.
  // Without "format" it must stay at json.
  RowsRequest plain;
  ASSERT_TRUE(parse_rows_request(R"({"rows":[]})", plain, refusal));
  EXPECT_EQ(plain.format, Format::json);
  RowsRequest several;
  ASSERT_TRUE(
      parse_rows_request(R"({"formats":["svg","json","report"],"rows":[]})", several, refusal))
      << refusal.reason;
  EXPECT_EQ(several.formats, (std::vector<Format>{Format::svg, Format::json, Format::report}));
  EXPECT_FALSE(several.takeoff);
}

// "takeoff": true is the defaults of ROOFCALC --takeoff; an object sets some of them, the rest
// keep theirs, and the work width stays the program's own unless named.
TEST(RowsRequest, ReadsTheTakeoffAndItsSettings) {
  // `width` is empty where the work width must stay unset; the other three always have a value,
  // their defaults being 0, 0 and 10.
  struct Case {
    const char* takeoff;
    bool asked;
    std::optional<double> width;
    double eaves, ridge, step;
  };
  // "{}" asks for a takeoff just as true does, while false asks for none. The bounds are covered
  // too: an allowance may be 0, and 1000000 is still accepted, for a width as for an allowance.
  const Case cases[] = {
      {"false", false, {}, 0, 0, 10},
      {"true", true, {}, 0, 0, 10},
      {"{}", true, {}, 0, 0, 10},
      {R"({"work_width":455})", true, 455, 0, 0, 10},
      {R"({"allowance_eaves":50,"allowance_ridge":0.5,"length_step":1})", true, {}, 50, 0.5, 1},
      {R"({"work_width":333.5,"allowance_eaves":0,"allowance_ridge":100,"length_step":5})", true,
       333.5, 0, 100, 5},
      {R"({"work_width":1000000,"allowance_eaves":1000000})", true, 1'000'000, 1'000'000, 0, 10},
  };
  for (const Case& c : cases) {
    // "rows" is there because a body without it is refused, and "format" is left out because the
    // default, json, is the format that takes a takeoff.
    std::string body = std::string(R"({"rows":[],"takeoff":)") + c.takeoff + "}";
    RowsRequest request;
    BodyRefusal refusal;
    ASSERT_TRUE(parse_rows_request(body, request, refusal)) << body << ": " << refusal.reason;
    // Must stop the test on a mismatch, since the lines below read through the optional, which may
    // not be done while it is empty.
    ASSERT_EQ(request.takeoff.has_value(), c.asked) << body;
    if (!c.asked) continue;
    // Two empty optionals are equal, so this also proves that a width not named stays unset and
    // does not become 0.
    EXPECT_EQ(request.takeoff->work_width_mm, c.width) << body;
    EXPECT_EQ(request.takeoff->allowance_eaves_mm, c.eaves) << body;
    EXPECT_EQ(request.takeoff->allowance_ridge_mm, c.ridge) << body;
    EXPECT_EQ(request.takeoff->length_step_mm, c.step) << body;
  }
  // The takeoff is accepted although a report is asked too: it is enough that json is among the
  // formats.
  RowsRequest several;
  BodyRefusal refusal;
  EXPECT_TRUE(parse_rows_request(R"({"formats":["report","json"],"rows":[],"takeoff":true})",
                                 several, refusal))
      << refusal.reason;
  EXPECT_TRUE(several.takeoff);
}

// Each refusal: its reason for a person, and its code with the member at fault for a program.
TEST(RowsRequest, RefusalsSayWhatIsWrongAndWhere) {
  struct Case {
    const char* body;
    const char* reason;  // its start
    const char* code;
    const char* field;  // "" for none
  };
  // Each body is built to reach one particular check. "format" with "formats" is refused even
  // where both say json. 1000000.001 lies just past the greatest setting, and 0 is refused for the
  // work width, which must be above it. An empty takeoff object still asks for a takeoff, so it is
  // refused where json is not among the formats.
  const Case cases[] = {
      {"", "the body is not JSON", "bad_json", ""},
      {"{\"rows\":[[\"1\"]]", "the body is not JSON", "bad_json", ""},
      {"[[[[[[[[[[\"1\"]]]]]]]]]]", "the body is not a request: it nests deeper", "bad_json", ""},
      {"[[\"1\"]]", "the body must be a JSON object", "bad_request", ""},
      {"{}", "rows must be an array of rows", "bad_request", "rows"},
      {"{\"rows\":{\"0\":1}}", "rows must be an array of rows", "bad_request", "rows"},
      {"{\"rows\":[\"3000\"]}", "rows[0] must be an array of values", "bad_request", "rows[0]"},
      {"{\"rows\":[[\"1\"],[\"2\",3000]]}", "rows[1][1] must be a string: the value as typed",
       "bad_request", "rows[1][1]"},
      {"{\"rows\":[[null]]}", "rows[0][0] must be a string", "bad_request", "rows[0][0]"},
      {"{\"format\":\"png\",\"rows\":[]}",
       "format must be \"json\", \"csv\", \"report\" or \"svg\"", "bad_request", "format"},
      {"{\"format\":1,\"rows\":[]}", "format must be", "bad_request", "format"},
      {"{\"formats\":\"json\",\"rows\":[]}", "formats must be an array of one or more",
       "bad_request", "formats"},
      {"{\"formats\":[],\"rows\":[]}", "formats must be an array of one or more", "bad_request",
       "formats"},
      {"{\"formats\":[\"json\",\"pdf\"],\"rows\":[]}", "formats[1] must be \"json\"", "bad_request",
       "formats[1]"},
      {"{\"formats\":[\"svg\",\"json\",\"svg\"],\"rows\":[]}",
       "formats[2] asks again for a format asked before", "bad_request", "formats[2]"},
      {"{\"format\":\"json\",\"formats\":[\"json\"],\"rows\":[]}",
       "a request asks for one format or for formats, not both", "bad_request", "formats"},
      {"{\"rows\":[],\"takeoff\":1}", "takeoff must be true or an object", "bad_request",
       "takeoff"},
      {"{\"rows\":[],\"takeoff\":{\"work_width\":\"455\"}}",
       "takeoff.work_width must be a number of millimetres", "bad_request", "takeoff.work_width"},
      {"{\"rows\":[],\"takeoff\":{\"work_width\":0}}", "takeoff.work_width must be above 0",
       "bad_request", "takeoff.work_width"},
      {"{\"rows\":[],\"takeoff\":{\"length_step\":-5}}", "takeoff.length_step must be above 0",
       "bad_request", "takeoff.length_step"},
      {"{\"rows\":[],\"takeoff\":{\"allowance_eaves\":-0.5}}",
       "takeoff.allowance_eaves must not be below 0", "bad_request", "takeoff.allowance_eaves"},
      {"{\"rows\":[],\"takeoff\":{\"allowance_eaves\":1e15}}",
       "takeoff.allowance_eaves must not be above 1000000 mm", "bad_request",
       "takeoff.allowance_eaves"},
      {"{\"rows\":[],\"takeoff\":{\"work_width\":1000000.001}}",
       "takeoff.work_width must not be above 1000000 mm", "bad_request", "takeoff.work_width"},
      {"{\"rows\":[],\"takeoff\":{\"allowance_ridge\":null}}",
       "takeoff.allowance_ridge must be a number", "bad_request", "takeoff.allowance_ridge"},
      {"{\"rows\":[],\"takeoff\":{\"workwidth\":455}}", "takeoff.workwidth is no takeoff setting",
       "bad_request", "takeoff.workwidth"},
      {"{\"format\":\"csv\",\"rows\":[],\"takeoff\":true}", "takeoff is for the json format",
       "bad_request", "takeoff"},
      {"{\"formats\":[\"svg\",\"report\"],\"rows\":[],\"takeoff\":{}}",
       "takeoff is for the json format", "bad_request", "takeoff"},
  };
  for (const Case& c : cases) {
    // Both are new for each case: formats left from an earlier body would make a later one look
    // like a repeat, and a "field" left over could hide that a refusal names none.
    RowsRequest request;
    BodyRefusal refusal;
    EXPECT_FALSE(parse_rows_request(c.body, request, refusal)) << c.body;
    // Only the start is compared, so a case can leave out the rest of a long reason, as "format
    // must be" does.
    EXPECT_TRUE(refusal.reason.starts_with(c.reason)) << c.body << ": " << refusal.reason;
    EXPECT_EQ(refusal.code, c.code) << c.body;
    // value() gives "" when the details have no "field", which is how the cases write a refusal of
    // the body as a whole.
    EXPECT_EQ(refusal.details.value("field", ""), c.field) << c.body;
  }
}

}  // namespace
}  // namespace roof::web
