/*
 * Lists expected report records and turns them into printer bytes, with each record's control
 * deciding the line ends before its text.
 */
#include "tests/report_records.h"

namespace roof_test {

std::vector<Record> banner_records(const std::string& title) {
  return {{'0', " " + title}, {' ', std::string(" ") + kMakerNotice}};
}

std::string printer_bytes(const std::vector<Record>& records) {
  std::string bytes;
  bool line_open = false;
  for (const Record& r : records) {
    // A '1' writes its line end even as the first record.
    if (r.control == '1') bytes += "\r\n\f\b \r";
    // A '0' leaves a blank line: "A" then '0' "B" gives A, two line ends, B.
    if (r.control == '0') bytes += line_open ? "\r\n\r\n" : "\r\n";
    if (r.control == ' ' && line_open) bytes += "\r\n";
    bytes += r.text;
    line_open = true;
  }
  return bytes + "\r\n";
}

// The figures agree: 600 / 1500 = .400, and the slant is the root of 1500² + 600², 1615.549.
std::vector<Record> conefull_report() {
  return {
      {'0', " ｢円錐屋根の面積計算｣（完全円錐形）(Version 1.00)"},
      {' ', std::string(" ") + kMakerNotice},
      {'0', " *** 入力データ ***"},
      {'0', "     半径:  1500.000   高さ:   600.000  働き:   180.500  (mm)"},
      {' ', "     円周方向角度：360.000   (度)"},
      {' ', ""},
      {' ', " *** 計算結果 ***"},
      {'0', "     勾  配:      .400   (syosu)  勾配角度:21.8014   (deg.)"},
      {' ', "     斜  長:  1615.549   円周長さ:  9424.778   (mm)"},
      {' ', "     屋根面積:   7.613   (m2)"},
      {'1', ""},
  };
}

}  // namespace roof_test
