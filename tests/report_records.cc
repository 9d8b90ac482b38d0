#include "tests/report_records.h"

namespace roof_test {

std::vector<Record> banner_records(const std::string& title) {
  return {{'0', " " + title}, {' ', std::string(" ") + kMakerNotice}};
}

std::string printer_bytes(const std::vector<Record>& records) {
  std::string bytes;
  bool line_open = false;
  for (const Record& r : records) {
    if (r.control == '1') bytes += "\r\n\f\b \r";
    if (r.control == '0') bytes += line_open ? "\r\n\r\n" : "\r\n";
    if (r.control == ' ' && line_open) bytes += "\r\n";
    bytes += r.text;
    line_open = true;
  }
  return bytes + "\r\n";
}

}  // namespace roof_test
