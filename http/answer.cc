#include "http/answer.h"

#include <nlohmann/json.hpp>
#include <string_view>

namespace roof::http {
namespace {

// The characters of an HTTP token (RFC 9110 5.6.2), which a field's name is.
bool is_token(std::string_view name) {
  constexpr std::string_view kDelimiters = "\"(),/:;<=>?@[\\]{}";
  if (name.empty()) return false;
  for (char c : name)
    if (c <= ' ' || c >= 0x7f || kDelimiters.find(c) != std::string_view::npos) return false;
  return true;
}

// A field's value may hold tabs, but no other control character.
bool is_field_value(std::string_view value) {
  for (unsigned char c : value)
    if ((c < ' ' && c != '\t') || c == 0x7f) return false;
  return true;
}

}  // namespace

Answer error_answer(int status, std::string_view code, const std::string& message,
                    const nlohmann::json& details) {
  // The reason first, as every error answer begins, then its code and what it is about.
  nlohmann::ordered_json body = {{"error", message}, {"code", code}};
  for (const auto& [name, value] : details.items())
    if (name != "error" && name != "code") body[name] = value;
  // A byte that is not UTF-8 in a reason (a file's name, say) becomes U+FFFD.
  return {status, "application/json",
          body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
}

std::string unsendable(const Answer& answer) {
  if (!is_field_value(answer.media_type)) return "its media type holds a control character";
  std::size_t bytes = answer.media_type.size();
  for (const auto& [name, value] : answer.fields) {
    if (!is_token(name)) return "a field's name is no HTTP token";
    if (!is_field_value(value)) return "the field " + name + " holds a control character";
    bytes += name.size() + value.size() + 4;  // ": " and the line end
  }
  if (bytes > kMaxAnswerHeadBytes)
    return "its header fields take " + std::to_string(bytes) + " bytes, more than " +
           std::to_string(kMaxAnswerHeadBytes);
  return "";
}

}  // namespace roof::http
