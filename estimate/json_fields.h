// The reading of a request body's fields that the estimate and the office's settings share: each
// refusal names its field, its reason and any bound, as the API's answers carry them.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace roof::estimate {

// Why a body is not what it should be: its status and the API's code, the English reason, and what
// the code is about: the field as the reason names it and any bound ({"field":"name","limit":200}).
struct FieldRefusal {
  int status = 400;
  std::string code;
  std::string reason;
  nlohmann::json details = nlohmann::json::object();
};

// Refuses the field `field` with `code`; `limit` its bound, where it has one. Always false.
bool refuse(FieldRefusal& refusal, const char* code, const std::string& field, std::string reason,
            std::optional<std::int64_t> limit = std::nullopt);

// Refuses `text`, the value of `field`, when it cannot be stored: past `most` characters, or
// holding a NUL, which no workbook's cell can. `what` names it in the reason.
bool refuse_text(const std::string& text, const std::string& field, const std::string& what,
                 std::size_t most, FieldRefusal& refusal);

// The name of a row's member in a refusal's field: "rows[2].label".
std::string row_field(const std::string& row, const char* key);

// Reads a text member of at most `most` characters into `out` when present; `row` names the row
// it is of, if any.
bool read_text(const nlohmann::json& object, const char* key, std::size_t most, std::string& out,
               FieldRefusal& refusal, const std::string& row = "");

// Reads a whole number from `least` to `most` into `out` when present.
bool read_whole(const nlohmann::json& object, const char* key, std::int64_t least,
                std::int64_t most, std::int64_t& out, FieldRefusal& refusal,
                const std::string& row = "");

// Reads a member that names one of a few values (a pricing, a line's kind, a date style) into
// `out` when present: `named` takes a name to its value; anything else is refused as "<key> must be
// <names>".
template <typename Value>
bool read_named(const nlohmann::json& object, const char* key,
                std::optional<Value> (*named)(std::string_view), const char* names, Value& out,
                FieldRefusal& refusal, const std::string& row = "") {
  auto found = object.find(key);
  if (found == object.end()) return true;
  std::optional<Value> read =
      found->is_string() ? named(found->template get_ref<const std::string&>()) : std::nullopt;
  if (!read)
    return refuse(refusal, "bad_field", row.empty() ? key : row_field(row, key),
                  (row.empty() ? "" : row + ": ") + key + " must be " + names);
  out = *read;
  return true;
}

}  // namespace roof::estimate
