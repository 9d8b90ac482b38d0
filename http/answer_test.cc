#include "http/answer.h"

#include <gtest/gtest.h>

namespace roof::http {
namespace {

TEST(Answer, AnErrorAnswerIsItsReasonThenItsCodeThenWhatItIsAbout) {
  struct Case {
    Answer answer;
    const char* body;
  };
  const Case cases[] = {
      {error_answer(404, "no_route", "no such path: GET /x"),
       R"({"error":"no such path: GET /x","code":"no_route"})"},
      {error_answer(400, "text_too_long", "the name is too long",
                    {{"field", "name"}, {"limit", 80}}),
       R"({"error":"the name is too long","code":"text_too_long","field":"name","limit":80})"},
      // Details never stand for the reason or the code.
      {error_answer(400, "bad_request", "no rows", {{"error", "other"}, {"code", "other"}}),
       R"({"error":"no rows","code":"bad_request"})"},
      // A reason that quotes bytes that are not UTF-8 is still JSON.
      {error_answer(400, "bad_request", "no file \xff"),
       "{\"error\":\"no file \xEF\xBF\xBD\",\"code\":\"bad_request\"}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.answer.body, c.body);
    EXPECT_EQ(c.answer.media_type, "application/json");
  }
  EXPECT_EQ(cases[0].answer.status, 404);
}

}  // namespace
}  // namespace roof::http
