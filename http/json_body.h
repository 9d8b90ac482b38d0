// A request body read as JSON, no deeper than a request of the page's.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "http/answer.h"

namespace roof::http {

// Why a request's body is refused: the code of the API, the English reason, and what the code is
// about ({"field": "rows[0]"}), for a 400 answer.
struct BodyRefusal {
  std::string code;
  std::string reason;
  nlohmann::json details = nlohmann::json::object();
};

// The 400 answer of `refusal`.
Answer refusal_answer(const BodyRefusal& refusal);

// False with the reason in `error` when `body` is not JSON, holds a number beyond the range of a
// double, or nests deeper than kMaxJsonDepth; the reason names the byte where reading stopped.
bool parse_json_body(std::string_view body, nlohmann::json& parsed, std::string& error);

// parse_json_body with its failure as a refusal of code bad_json.
bool read_json_body(std::string_view body, nlohmann::json& parsed, BodyRefusal& refusal);

}  // namespace roof::http
