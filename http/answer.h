// An answer of the server: status, media type, body and any further header fields, made without
// HTTP so it can be tested.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace roof::http {

struct Answer {
  int status = 200;
  std::string media_type = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> fields = {};  // e.g. {"Allow", "GET"}
  // Bytes that outlive every request (a file compiled into the program), sent in place of `body`:
  // an answer of them copies none.
  std::string_view static_body = {};

  // The bytes of the body: `static_body` when it is set, else `body`.
  std::string_view bytes() const { return static_body.data() != nullptr ? static_body : body; }
};

// {"error":"...","code":"..."} with `status`: the English reason for a person, and beside it a
// code that never changes, for the page's own texts and any program that reads the answer.
// `details` (an object) adds what the code is about, a field's name and its bound, say.
Answer error_answer(int status, std::string_view code, const std::string& message,
                    const nlohmann::json& details = nlohmann::json::object());

// The most bytes of an answer's media type and further fields, names and values together: with
// the server's own fields, the head stays within the 8 KiB that clients read at the least (Beast's
// own parser by default).
inline constexpr std::size_t kMaxAnswerHeadBytes = 7 * 1024;

// Why `answer`'s head cannot be sent as it is: a field name that is no HTTP token, a value with a
// control character (a line break would end the head early, or add a field of its own), or a head
// beyond kMaxAnswerHeadBytes; "" when it can.
std::string unsendable(const Answer& answer);

}  // namespace roof::http
