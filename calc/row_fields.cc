/*
 * Splits a row into views of its own text, so the fields live no longer than the row, and tells
 * rows from comments and column names.
 */
#include "calc/row_fields.h"

#include "calc/field_value.h"

namespace roof {
namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

int split_fields(std::string_view row, std::string_view* fields, int capacity) {
  int count = 0;
  auto add = [&](std::string_view field) {
    // Counts on past `capacity` without storing, so the caller can see that a row has too many
    // fields.
    if (count < capacity) fields[count] = field;
    ++count;
  };
  if (row.find(',') != std::string_view::npos) {
    for (;;) {
      std::size_t comma = row.find(',');
      add(trimmed(row.substr(0, comma)));
      // The piece after the last comma counts even when empty: "7," gives two fields.
      if (comma == std::string_view::npos) return count;
      row.remove_prefix(comma + 1);
    }
  }
  std::size_t i = 0;
  for (;;) {
    while (i < row.size() && is_blank(row[i])) ++i;
    if (i == row.size()) return count;
    std::size_t start = i;
    while (i < row.size() && !is_blank(row[i])) ++i;
    add(row.substr(start, i - start));
  }
}

bool is_skipped_line(std::string_view line) {
  line = trimmed(line);
  return line.empty() || line.front() == '#';
}

bool is_column_names(const std::string_view* fields, int count) {
  for (int i = 0; i < count; ++i) {
    if (fields[i].empty() || !is_letter(fields[i].front())) return false;
    // A leading letter isn't enough, as "E5" reads as 0. All `count` fields are read, so `count`
    // must not exceed those stored.
    if (read_field_value(fields[i]).failure == nullptr) return false;
  }
  return count > 0;
}

}  // namespace roof
