#include "calc/field_value.h"

#include <cstring>

#include "frame/input_field.h"

namespace roof {
namespace {

// The value refused with the dialog's failure code, which the reason names as the report does.
FieldValue refused(const char* code) {
  if (std::strcmp(code, "F6102") == 0)
    return {Real{}, "is not a number: two points before a digit (F6102)", "F6102"};
  if (std::strcmp(code, "F6104") == 0)
    return {Real{}, "is beyond the largest 32-bit real (F6104)", "F6104"};
  return {Real{}, "is not a number (F6103)", "F6103"};
}

}  // namespace

FieldValue read_field_value(std::string_view field) {
  if (field.size() > kFieldColumns)
    return {Real{}, "is longer than 10 columns", "too_many_columns"};
  char kept[32];
  RealField read = convert_real(kept_field_bytes(field, kFieldColumns, kept));
  if (read.failure != nullptr) return refused(read.failure);
  return {Real{read.value}};
}

}  // namespace roof
