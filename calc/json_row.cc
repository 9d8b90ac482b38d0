/*
 * Builds one JSON object per row by appending to the caller's string. append_place opens the
 * brace, and the value or error function adds its members and closes it. Each later member brings
 * its own leading comma, which is why `more` must do so too.
 */
#include "calc/json_row.h"

#include <charconv>

#include "calc/value_text.h"

namespace roof {
namespace {

void append_place(std::string& out, RowPlace place) {
  out.append("{\"file\":");
  append_number(out, place.file);
  out.append(",\"line\":");
  append_number(out, place.line);
}

// A JSON string. The texts are ASCII (names and reasons); control bytes are escaped.
void append_string(std::string& out, std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (u < 0x20) {
      out.append("\\u00");
      out.push_back(kHex[u >> 4]);
      out.push_back(kHex[u & 15]);
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
}

}  // namespace

void append_json_values(std::string& out, const Shape& shape, RowPlace place, const Real* columns,
                        ValueText* texts, std::string_view more) {
  append_place(out, place);
  for (std::size_t i = 0; i < shape.columns.size(); ++i) {
    ValueText& t = texts[i];
    // The kept text includes the member names and quotes, so a ValueText filled here cannot serve
    // the csv lines, which keep another layout.
    if (!holds_text_of(t, columns[i])) {
      const Column& c = shape.columns[i];
      t.text.append(",\"").append(c.symbol).append("\":\"");
      append_printed(t.text, columns[i], c.width, c.decimals);  // digits, '.', '-' or '*'
      t.text.append("\",\"").append(c.symbol).append("_value\":");
      append_shortest(t.text, columns[i]);
    }
    out.append(t.text);
  }
  out.append(more);
  out.append("}\n");
}

// Skips the comma, the name in quotes, the colon and the opening quote: for R that is 6
// characters, and the 8 of 3000.000 follow. `column` must be the one the text was made for. A text
// not yet filled gives an empty view, and the view lasts only while the kept text is unchanged.
std::string_view printed_of(const ValueText& text, const Column& column) {
  // ,"R":"3000.000","R_value":3000 : the printed digits hold no quote.
  std::size_t start = std::string_view(column.symbol).size() + 5;
  std::string_view kept = text.text;
  if (kept.size() < start) return {};
  return kept.substr(start, kept.find('"', start) - start);
}

void append_json_error(std::string& out, RowPlace place, const RowError& error, bool with_code) {
  append_place(out, place);
  out.append(",\"error_column\":");
  append_number(out, error.column);
  out.append(",\"error\":");
  append_string(out, error.reason);
  if (with_code) {
    out.append(",\"code\":");
    append_string(out, error.code);
    // Statement 0 means that the error has none, so the member is left out.
    if (error.statement > 0) {
      out.append(",\"statement\":");
      append_number(out, error.statement);
    }
    if (!error.function.empty()) {
      out.append(",\"function\":");
      append_string(out, error.function);
    }
  }
  out.append("}\n");
}

}  // namespace roof
