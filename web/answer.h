// An answer of the server: status, media type, body and any further header fields, made without
// HTTP so it can be tested.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace roof::web {

struct Answer {
  int status = 200;
  std::string media_type = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> fields = {};  // e.g. {"Allow", "GET"}
};

// {"error":"..."} with `status`.
Answer error_answer(int status, const std::string& message);

}  // namespace roof::web
