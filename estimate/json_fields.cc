/*
 * Each reader takes one member of a JSON object, checks it and copies it out. An absent member
 * counts as success and leaves the caller's value as it was, while a bad one fills the refusal
 * through refuse and returns false with the output untouched.
 */
#include "estimate/json_fields.h"

#include "estimate/estimate.h"

namespace roof::estimate {

using nlohmann::json;

bool refuse(FieldRefusal& refusal, const char* code, const std::string& field, std::string reason,
            std::optional<std::int64_t> limit) {
  // This replaces the details whole, so the limit can only be added afterwards.
  refusal = {400, code, std::move(reason), {{"field", field}}};
  if (limit) refusal.details["limit"] = *limit;
  return false;
}

bool refuse_text(const std::string& text, const std::string& field, const std::string& what,
                 std::size_t most, FieldRefusal& refusal) {
  if (characters_of(text) > most)
    return refuse(refusal, "text_too_long", field,
                  what + " must be at most " + std::to_string(most) + " characters",
                  static_cast<std::int64_t>(most));
  if (text.find('\0') != std::string::npos)
    return refuse(refusal, "text_nul", field, what + " must not hold a NUL character");
  return true;
}

std::string row_field(const std::string& row, const char* key) {
  return row + "." + key;
}

bool read_text(const json& object, const char* key, std::size_t most, std::string& out,
               FieldRefusal& refusal, const std::string& row) {
  // On a value that is not an object, find also gives end(), so it reads as absent.
  auto found = object.find(key);
  if (found == object.end()) return true;
  // With row "rows[2]" and key "label", the field is "rows[2].label" and the reason starts
  // "rows[2]: label".
  std::string field = row.empty() ? key : row_field(row, key);
  std::string where = row.empty() ? "" : row + ": ";
  if (!found->is_string())
    return refuse(refusal, "bad_field", field, where + key + " must be a string");
  if (!refuse_text(found->get_ref<const std::string&>(), field, where + key, most, refusal))
    return false;
  out = found->get<std::string>();
  return true;
}

bool read_whole(const json& object, const char* key, std::int64_t least, std::int64_t most,
                std::int64_t& out, FieldRefusal& refusal, const std::string& row) {
  auto found = object.find(key);
  if (found == object.end()) return true;
  // The type test comes first because get would throw on a string and cut 2.5 to 2; 5.0 is refused
  // too, being parsed as a float.
  if (!found->is_number_integer() || found->get<std::int64_t>() < least ||
      found->get<std::int64_t>() > most)
    return refuse(refusal, "bad_field", row.empty() ? key : row_field(row, key),
                  (row.empty() ? "" : row + ": ") + key + " must be a whole number from " +
                      std::to_string(least) + " to " + std::to_string(most));
  out = found->get<std::int64_t>();
  return true;
}

}  // namespace roof::estimate
