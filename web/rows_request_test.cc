/*
 * Feeds bodies to parse_rows_request() as text: two that it takes, whose format and rows are
 * compared, and a table of those it refuses, each with the reason expected.
 */
#include "web/rows_request.h"

#include <gtest/gtest.h>

namespace roof::web {
namespace {

TEST(RowsRequest, ReadsTheFormatAndTheTypedValues) {
  RowsRequest request;
  std::string error;
  // "1.2E3" and "12+2" must come back letter for letter, since reading the request evaluates
  // nothing. The empty second row must be kept as a row.
  ASSERT_TRUE(
      parse_rows_request(R"({"format":"csv","rows":[["3000","1.2E3","12+2"],[]]})", request, error))
      << error;
  EXPECT_EQ(request.format, Format::csv);
  ASSERT_EQ(request.rows.size(), 2u);
  EXPECT_EQ(request.rows[0], (std::vector<std::string>{"3000", "1.2E3", "12+2"}));
  EXPECT_TRUE(request.rows[1].empty());
  // A new request, as the csv left in the first would hide whether json is the default.
  RowsRequest plain;
  ASSERT_TRUE(parse_rows_request(R"({"rows":[]})", plain, error));
  EXPECT_EQ(plain.format, Format::json);
}

TEST(RowsRequest, RefusalsSayWhatIsWrong) {
  struct Case {
    const char* body;
    const char* reason;
  };
  // Places count from 0: in [["1"],["2",3000]] the number is the second value of the second row,
  // hence rows[1][1].
  const Case cases[] = {
      {"", "the body is not JSON"},
      {"{\"rows\":[[\"1\"]]", "the body is not JSON"},
      {"[[\"1\"]]", "the body must be a JSON object"},
      {"{}", "rows must be an array of rows"},
      {"{\"rows\":{\"0\":1}}", "rows must be an array of rows"},
      {"{\"rows\":[\"3000\"]}", "rows[0] must be an array of values"},
      {"{\"rows\":[[\"1\"],[\"2\",3000]]}", "rows[1][1] must be a string: the value as typed"},
      {"{\"rows\":[[null]]}", "rows[0][0] must be a string"},
      {"{\"format\":\"png\",\"rows\":[]}",
       "format must be \"json\", \"csv\", \"report\" or \"svg\""},
      {"{\"format\":1,\"rows\":[]}", "format must be"},
  };
  for (const Case& c : cases) {
    RowsRequest request;
    std::string error;
    EXPECT_FALSE(parse_rows_request(c.body, request, error)) << c.body;
    // Compares the start alone, so a case may give a shortened reason, such as "format must be".
    EXPECT_TRUE(error.starts_with(c.reason)) << c.body << ": " << error;
  }
}

}  // namespace
}  // namespace roof::web
