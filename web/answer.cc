/*
 * Puts a message into a JSON error body, replacing invalid UTF-8, on which dump would otherwise
 * throw.
 */
#include "web/answer.h"

#include <nlohmann/json.hpp>

namespace roof::web {

Answer error_answer(int status, const std::string& message) {
  return {status, "application/json",
          nlohmann::json{{"error", message}}.dump(-1, ' ', false,
                                                  nlohmann::json::error_handler_t::replace)};
}

}  // namespace roof::web
