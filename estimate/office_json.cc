/*
 * Turns the office's settings into the API's JSON, and merges a request's JSON into settings
 * already held. The merge starts from the held values, lets each named field replace its own, and
 * is stored only once all of it has passed.
 */
#include "estimate/office_json.h"

namespace roof::estimate {
namespace {

using nlohmann::json;

}  // namespace

json office_json(const Office& office) {
  return {{"company", office.company},
          {"address", office.address},
          {"tel", office.tel},
          {"fax", office.fax},
          {"person", office.person},
          {"registration", office.registration},
          {"date_style", date_style_name(office.date_style)},
          {"seal", !office.seal.empty()}};
}

bool read_office(const json& object, Office& office, FieldRefusal& refusal) {
  if (!object.is_object()) {
    refusal = {400, "bad_request", "the body must be a JSON object: the office's settings"};
    return false;
  }
  Office read = office;
  // The chain stops at the first refusal, so of several bad fields the earliest in this order is
  // told.
  if (!read_text(object, "company", kMaxOfficeTextCharacters, read.company, refusal) ||
      !read_text(object, "address", kMaxAddressCharacters, read.address, refusal) ||
      !read_text(object, "tel", kMaxOfficeTextCharacters, read.tel, refusal) ||
      !read_text(object, "fax", kMaxOfficeTextCharacters, read.fax, refusal) ||
      !read_text(object, "person", kMaxOfficeTextCharacters, read.person, refusal) ||
      !read_text(object, "registration", kMaxOfficeTextCharacters, read.registration, refusal) ||
      !read_named(object, "date_style", date_style_named,
                  "\"western\" (西暦) or \"japanese\" (和暦)", read.date_style, refusal))
    return false;
  // The merged number is checked, so a body that names no registration has the held one checked
  // again; "" passes as none.
  if (std::string fault = registration_fault(read.registration); !fault.empty())
    return refuse(refusal, "bad_field", "registration", "registration " + fault);
  office = std::move(read);
  return true;
}

}  // namespace roof::estimate
