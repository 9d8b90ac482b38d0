// A request body read as JSON, no deeper than a request of the page's.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace roof::http {

// False with the reason in `error` when `body` is not JSON, holds a number beyond the range of a
// double, or nests deeper than kMaxJsonDepth; the reason names the byte where reading stopped.
bool parse_json_body(std::string_view body, nlohmann::json& parsed, std::string& error);

}  // namespace roof::http
