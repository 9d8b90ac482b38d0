/*
 * Turns the text of an input file into JSON rows: the body is parsed, its text is cut into lines,
 * scan_row splits each line, and the lines it accepts are collected with their line numbers. One
 * RowScan serves the whole text, passed along from line to line.
 */
#include "web/input_file.h"

#include "calc/run_rows.h"
#include "http/json_body.h"
#include "web/row_limits.h"

namespace roof::web {

using http::BodyRefusal;
using http::read_json_body;
using http::refusal_answer;
namespace {

using nlohmann::json;

// The next line of `text` without its line end (LF or CR LF); false after the last line.
bool next_text_line(std::string_view& text, std::string_view& line) {
  if (text.empty()) return false;
  std::size_t end = text.find('\n');
  line = text.substr(0, end);
  // Without the test for npos, end + 1 would wrap to 0 and the last line would come back for ever.
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return true;
}

}  // namespace

Answer input_file_answer(std::string_view body) {
  json parsed;
  BodyRefusal refusal;
  if (!read_json_body(body, parsed, refusal)) return refusal_answer(refusal);
  if (!parsed.is_object() || !parsed.contains("text") || !parsed["text"].is_string())
    return error_answer(400, "bad_request",
                        "the body must be an object with the file's text as \"text\"",
                        {{"field", "text"}});
  std::string text = parsed["text"].get<std::string>();
  std::string_view rest = text, line, fields[kHeldFields];
  RowScan scan;
  json rows = json::array();
  // Skipped lines count too, so number is the line's place in the file.
  for (long number = 1; next_text_line(rest, line); ++number) {
    int count = scan_row(scan, line, fields);
    if (count < 0) continue;
    // Tested before adding, so exactly kMaxRows rows pass and the next one is refused.
    if (rows.size() == kMaxRows)
      return error_answer(413, "too_many_rows",
                          "a file may have at most " + std::to_string(kMaxRows) + " rows",
                          {{"limit", kMaxRows}});
    json values = json::array();
    // The second bound keeps the loop inside fields when count is larger.
    for (int i = 0; i < count && i < kHeldFields; ++i) values.push_back(std::string(fields[i]));
    rows.push_back({{"line", number}, {"values", values}});
  }
  return {200, "application/json", json{{"rows", rows}}.dump()};
}

}  // namespace roof::web
