/*
 * Checks parse_json_body at its bounds: what it accepts, which reason it gives when it refuses,
 * and that a refusal leaves the parsed value null.
 */
#include "http/json_body.h"

#include <gtest/gtest.h>

#include <string>

namespace roof::http {
namespace {

TEST(JsonBody, ReadsARequest) {
  nlohmann::json parsed;
  std::string error;
  ASSERT_TRUE(parse_json_body(R"({"rows":[["3000","1.5e3"]],"n":1e308})", parsed, error)) << error;
  EXPECT_EQ(parsed["rows"][0][1], "1.5e3");
}

TEST(JsonBody, RefusalsNameWhereReadingStopped) {
  struct Case {
    std::string body;
    const char* reason;  // a part of it
  };
  // The number in the first body fills bytes 9 to 13, counted from 1, so the position reported is
  // that of its last digit.
  const Case cases[] = {
      {R"({"rows":1e999})", "at byte 13"},
      {R"({"rows":[["1"]],"x":-1e400})", "number overflow"},
      {R"({"rows":[["1"])", "the body is not JSON"},
      {"", "the body is not JSON"},
      {std::string(9, '[') + std::string(9, ']'), "deeper than 8 levels"},
      {std::string(500000, '['), "deeper than 8 levels"},
  };
  for (const Case& c : cases) {
    nlohmann::json parsed;
    std::string error;
    EXPECT_FALSE(parse_json_body(c.body, parsed, error)) << c.body.substr(0, 40);
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.body.substr(0, 40) << ": " << error;
    EXPECT_TRUE(parsed.is_null());
  }
  // Eight levels are the deepest accepted: in the nine-bracket case above, the ninth is refused.
  nlohmann::json parsed;
  std::string error;
  EXPECT_TRUE(parse_json_body(std::string(8, '[') + std::string(8, ']'), parsed, error)) << error;
}

}  // namespace
}  // namespace roof::http
