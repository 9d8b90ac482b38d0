// The baseline for the rate of ROOFCALC in csv mode: the same input read and split the same way,
// every field read by the same field rules, and as many values printed a row, in the same two
// forms, as ROOFCALC prints for CONEFULL (the place; for each of nine columns the value in F10.3
// and in full; two empty error fields), with no check and no computation: the typed values
// stand in for the columns.
// Usage: roofcalc_baseline FILE
#include <charconv>
#include <cstdio>
#include <string>

#include "calc/field_value.h"
#include "calc/line_reader.h"
#include "calc/row_fields.h"
#include "calc/value_text.h"
#include "platform/console.h"

namespace {

constexpr int kColumns = 9;  // CONEFULL: R H W A S D L C AREA

void append_value(std::string& out, roof::Real x) {
  out.push_back(',');
  roof::append_printed(out, x, 10, 3);
  out.push_back(',');
  roof::append_shortest(out, x);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::FILE* file = std::fopen(argv[1], "rb");
  if (file == nullptr) return 2;
  roof::LineReader reader{file};
  std::string_view line, fields[8];
  std::string out;
  long number = 0;
  while (roof::next_line(reader, line)) {
    ++number;
    if (roof::is_skipped_line(line)) continue;
    int count = roof::split_fields(line, fields, 8);
    roof::Real values[8];
    for (int i = 0; i < count && i < 8; ++i) values[i] = roof::read_field_value(fields[i]).value;
    out.clear();
    char text[24];
    out.append("1,").append(text, std::to_chars(text, text + sizeof text, number).ptr);
    for (int i = 0; i < kColumns; ++i) append_value(out, values[i % (count > 0 ? count : 1)]);
    out.append(",,\r\n");
    platform::console_write(out);
  }
  return platform::console_flush() ? 0 : 1;
}
