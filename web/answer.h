// An answer of the server: status, media type, body and any further header fields, made without
// HTTP so it can be tested.
#pragma once

#include <cstddef>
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

// The most bytes of an answer's media type and further fields, names and values together: with
// the server's own fields, the head stays within the 8 KiB that clients read at the least (Beast's
// own parser by default).
inline constexpr std::size_t kMaxAnswerHeadBytes = 7 * 1024;

// Why `answer`'s head cannot be sent as it is: a field name that is no HTTP token, a value with a
// control character (a line break would end the head early, or add a field of its own), or a head
// beyond kMaxAnswerHeadBytes; "" when it can.
std::string unsendable(const Answer& answer);

}  // namespace roof::web
