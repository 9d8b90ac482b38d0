#include "http/json_body.h"

#include "http/server_limits.h"

namespace roof::http {
namespace {

using nlohmann::json;

// The library's own reader of a whole document, with a bound on its depth and every error kept as
// a reason instead of thrown: a number out of range is the client's fault as much as a syntax
// error.
class BoundedReader {
 public:
  BoundedReader(json& parsed, std::string& error) : dom_(parsed, false), error_(error) {}

  bool null() { return dom_.null(); }
  bool boolean(bool value) { return dom_.boolean(value); }
  bool number_integer(json::number_integer_t value) { return dom_.number_integer(value); }
  bool number_unsigned(json::number_unsigned_t value) { return dom_.number_unsigned(value); }
  bool number_float(json::number_float_t value, const json::string_t& text) {
    return dom_.number_float(value, text);
  }
  bool string(json::string_t& value) { return dom_.string(value); }
  bool binary(json::binary_t& value) { return dom_.binary(value); }
  bool key(json::string_t& value) { return dom_.key(value); }
  bool start_object(std::size_t size) { return deeper() && dom_.start_object(size); }
  bool end_object() { return --depth_, dom_.end_object(); }
  bool start_array(std::size_t size) { return deeper() && dom_.start_array(size); }
  bool end_array() { return --depth_, dom_.end_array(); }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    error_ = std::string("the body is not JSON: ") + e.what() + " (at byte " +
             std::to_string(position) + ")";
    return false;
  }

 private:
  bool deeper() {
    if (++depth_ <= kMaxJsonDepth) return true;
    error_ = "the body is not a request: it nests deeper than " + std::to_string(kMaxJsonDepth) +
             " levels";
    return false;
  }

  nlohmann::detail::json_sax_dom_parser<json> dom_;
  std::string& error_;
  int depth_ = 0;
};

}  // namespace

bool parse_json_body(std::string_view body, json& parsed, std::string& error) {
  BoundedReader reader(parsed, error);
  if (json::sax_parse(body, &reader)) return true;
  parsed = json();  // what was read before the error is no document
  return false;
}

bool read_json_body(std::string_view body, json& parsed, BodyRefusal& refusal) {
  std::string error;
  if (parse_json_body(body, parsed, error)) return true;
  refusal = {"bad_json", std::move(error)};
  return false;
}

Answer refusal_answer(const BodyRefusal& refusal) {
  return error_answer(400, refusal.code, refusal.reason, refusal.details);
}

}  // namespace roof::http
