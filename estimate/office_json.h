// The office's settings as the API sends and takes them: JSON, UTF-8, the seal as whether there is
// one (its bytes have a route of their own).
#pragma once

#include <nlohmann/json.hpp>

#include "estimate/json_fields.h"
#include "estimate/office.h"

namespace roof::estimate {

// {"company","address","tel","fax","person","registration","date_style","seal": true|false}.
nlohmann::json office_json(const Office& office);

// Reads the settings that `object`, a request's body as parsed, names over those `office` holds;
// "seal" is not read. False, with the refusal, for a body that is not such settings: bad_request
// for no object, bad_field (a registration number that is none, an unknown date style, a text
// that is no string), text_too_long or text_nul.
bool read_office(const nlohmann::json& object, Office& office, FieldRefusal& refusal);

}  // namespace roof::estimate
