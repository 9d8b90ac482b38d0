// An answer of the server: status, media type and body, made without HTTP so it can be tested.
#pragma once

#include <string>

namespace roof::web {

struct Answer {
  int status = 200;
  std::string media_type = "application/json";
  std::string body;
};

// {"error":"..."} with `status`.
Answer error_answer(int status, const std::string& message);

}  // namespace roof::web
