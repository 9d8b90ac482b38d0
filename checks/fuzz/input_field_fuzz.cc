// Fuzz target: any line of bytes through the F10.0 and I4 fields. Each conversion gives a value or
// one of its failure codes, and exactly what the second reading of the field expects: the same
// code, or the same value bit for bit (a real rounded from the kept decimal by exact arithmetic).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "checks/fuzz/field_reference.h"
#include "frame/input_field.h"

namespace {

bool is_one_of(const char* code, std::initializer_list<const char*> codes) {
  for (const char* c : codes) {
    if (std::strcmp(code, c) == 0) return true;
  }
  return false;
}

std::uint32_t bits_of(float x) {
  std::uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

[[noreturn]] void differ(std::string_view line, const char* field, const std::string& got,
                         const std::string& want) {
  std::fprintf(stderr, "%s field of the line", field);
  for (unsigned char c : line) std::fprintf(stderr, " %02x", c);
  std::fprintf(stderr, ":\n  converted: %s\n  expected:  %s\n", got.c_str(), want.c_str());
  std::abort();
}

std::string describe_real(const char* failure, float value) {
  if (failure != nullptr && *failure != '\0') return failure;
  char text[48];
  std::snprintf(text, sizeof text, "%.9g (%08x)", static_cast<double>(value), bits_of(value));
  return text;
}

void check_real(std::string_view line) {
  char kept[32];
  roof::RealField got = roof::convert_real(roof::kept_field_bytes(line, 10, kept));
  roof_check::ExpectedReal want = roof_check::expected_real_field(line);
  bool same =
      got.failure == nullptr
          ? want.failure.empty() && bits_of(got.value) == bits_of(want.value)
          : is_one_of(got.failure, {"F6103", "F6102", "F6104"}) && want.failure == got.failure;
  if (!same) {
    differ(line, "F10.0", describe_real(got.failure, got.value),
           describe_real(want.failure.c_str(), want.value));
  }
}

void check_integer(std::string_view line) {
  char kept[32];
  roof::IntegerField got = roof::convert_integer(roof::kept_field_bytes(line, 4, kept));
  roof_check::ExpectedInteger want = roof_check::expected_integer_field(line);
  bool same = got.failure == nullptr ? want.failure.empty() && got.value == want.value
                                     : is_one_of(got.failure, {"F6101", "F6302", "F6303"}) &&
                                           want.failure == got.failure;
  if (!same) {
    differ(line, "I4", got.failure ? got.failure : std::to_string(got.value),
           want.failure.empty() ? std::to_string(want.value) : want.failure);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);
  check_real(line);
  check_integer(line);
  return 0;
}
