#include "web/rows_request.h"

#include <gtest/gtest.h>

namespace roof::web {
namespace {

TEST(RowsRequest, ReadsTheFormatAndTheTypedValues) {
  RowsRequest request;
  BodyRefusal refusal;
  ASSERT_TRUE(parse_rows_request(R"({"format":"csv","rows":[["3000","1.2E3","12+2"],[]]})", request,
                                 refusal))
      << refusal.reason;
  EXPECT_EQ(request.format, Format::csv);
  EXPECT_TRUE(request.formats.empty());
  ASSERT_EQ(request.rows.size(), 2u);
  EXPECT_EQ(request.rows[0], (std::vector<std::string>{"3000", "1.2E3", "12+2"}));
  EXPECT_TRUE(request.rows[1].empty());
  RowsRequest plain;
  ASSERT_TRUE(parse_rows_request(R"({"rows":[]})", plain, refusal));
  EXPECT_EQ(plain.format, Format::json);
  RowsRequest several;
  ASSERT_TRUE(
      parse_rows_request(R"({"formats":["svg","json","report"],"rows":[]})", several, refusal))
      << refusal.reason;
  EXPECT_EQ(several.formats, (std::vector<Format>{Format::svg, Format::json, Format::report}));
}

// Each refusal: its reason for a person, and its code with the member at fault for a program.
TEST(RowsRequest, RefusalsSayWhatIsWrongAndWhere) {
  struct Case {
    const char* body;
    const char* reason;  // its start
    const char* code;
    const char* field;  // "" for none
  };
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
  };
  for (const Case& c : cases) {
    RowsRequest request;
    BodyRefusal refusal;
    EXPECT_FALSE(parse_rows_request(c.body, request, refusal)) << c.body;
    EXPECT_TRUE(refusal.reason.starts_with(c.reason)) << c.body << ": " << refusal.reason;
    EXPECT_EQ(refusal.code, c.code) << c.body;
    EXPECT_EQ(refusal.details.value("field", ""), c.field) << c.body;
  }
}

}  // namespace
}  // namespace roof::web
