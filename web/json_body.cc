/*
 * Turns the parser's exception for a syntax error into false and a message, leaving parsed as it
 * was.
 */
#include "web/json_body.h"

namespace roof::web {

bool parse_json_body(std::string_view body, nlohmann::json& parsed, std::string& error) {
  try {
    parsed = nlohmann::json::parse(body);
    return true;
  } catch (const nlohmann::json::parse_error& e) {
    error = std::string("the body is not JSON: ") + e.what();
    return false;
  }
}

}  // namespace roof::web
