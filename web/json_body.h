// A request body read as JSON.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace roof::web {

// False with the parser's reason in `error` when `body` is not JSON.
bool parse_json_body(std::string_view body, nlohmann::json& parsed, std::string& error);

}  // namespace roof::web
