// An estimate as the API sends and takes it: JSON, UTF-8, its figures beside its own fields.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "estimate/estimate.h"
#include "estimate/figures.h"
#include "estimate/json_fields.h"

namespace roof::estimate {

// The whole estimate as JSON text: every stored field, each row's area, amount and error, and the
// totals; its members in the order of their keys, as nlohmann::json writes an object. Written as
// it goes, with no document of the whole, which would cost more than the rest of the answer of an
// estimate of a thousand rows.
std::string estimate_json_text(const Estimate& estimate, const Figures& figures);

// A roof's takeoff as the API sends it and the store keeps it: {"work_width", "runs": [{"name",
// "count", "length", "material", "waste", "widest", "flow"}], "eaves", "ridge", "verge"}, lengths
// in mm and the trims in metres.
nlohmann::json takeoff_json(const Takeoff& takeoff);

// The takeoff that takeoff_json wrote; none for anything else.
std::optional<Takeoff> takeoff_of_json(const nlohmann::json& object);

// {"id","name","client","site","date","updated","revision","total","quote_number"} for the list of
// estimates.
nlohmann::json listed_json(const ListedEstimate& estimate);

// Reads the stored fields of `object`, a request's body as parsed (and bounded) by the server, over
// the ones `estimate` holds (its defaults, for a new one): the computed ones are ignored. With
// `revision` set, "revision" is required, and read into it. False, with the refusal in `refusal`,
// for a body that is not such an estimate: bad_request for no object, bad_field, text_too_long or
// text_nul for a field, too_many_rows (413) for rows past kMaxEstimateRows.
bool read_estimate(const nlohmann::json& object, Estimate& estimate, FieldRefusal& refusal,
                   std::int64_t* revision = nullptr);

}  // namespace roof::estimate
