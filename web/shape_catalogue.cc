/*
 * Builds the JSON list of shapes anew on each call by joining two tables: the shape table gives
 * names, meanings and columns, the menu table the number and title. Titles, prompts and column
 * names pass through utf8_of, while symbols, units and meanings go in as they stand. Ordered JSON
 * keeps the fields in the order they are added here.
 */
#include "web/shape_catalogue.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "calc/shape_table.h"
#include "menu/program_table.h"
#include "platform/encoding.h"

namespace roof::web {
namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// A prompt as a form's label: without its blanks and its request to type ("を入力：").
std::string label_of(std::string_view prompt) {
  prompt = trimmed(prompt);
  // Without the request to type, find gives npos and substr keeps the whole prompt.
  return platform::utf8_of(prompt.substr(0, prompt.find("を入力")));
}

const char* kind_name(Column::Kind kind) {
  switch (kind) {
    case Column::Kind::input:
      return "input";
    case Column::Kind::fixed:
      return "fixed";
    case Column::Kind::result:
      break;
  }
  return "result";
}

// The menu's number and name of the program, "ドーム屋根 (半球面形)" from "  1 .. ドーム屋根 ...".
nlohmann::ordered_json menu_entry(const Shape& shape) {
  std::string file = std::string(shape.name) + ".EXE";
  for (std::size_t i = 0; i < menu::kPrograms.size(); ++i) {
    if (file != menu::kPrograms[i].file) continue;
    std::string_view text = trimmed(menu::kPrograms[i].text);
    // For "1 .. X" the dots are found at 2, so 4 bytes go and " X" is left, whose blank the second
    // trim drops.
    text.remove_prefix(text.find("..") + 2);
    return {{"number", i + 1}, {"title", platform::utf8_of(trimmed(text))}};
  }
  // No menu row runs this shape's file: 0 cannot clash with a real number, as those start at 1.
  return {{"number", 0}, {"title", shape.name}};
}

nlohmann::ordered_json shape_entry(const Shape& shape) {
  nlohmann::ordered_json entry = menu_entry(shape);
  entry["display_title"] = platform::utf8_of(shape.title);
  entry["name"] = shape.name;
  entry["meaning"] = shape.meaning;
  nlohmann::ordered_json columns = nlohmann::ordered_json::array();
  int input = 0;
  for (const Column& c : shape.columns) {
    nlohmann::ordered_json column = {{"kind", kind_name(c.kind)},
                                     {"symbol", c.symbol},
                                     {"unit", c.unit},
                                     {"meaning", c.meaning},
                                     {"width", c.width},
                                     {"decimals", c.decimals},
                                     {"name", platform::utf8_of(c.name)}};
    // Prompts exist for typed values only, so the index moves on input columns alone: input,
    // fixed, input take prompts 0 and 1. The prompts must keep the order of those columns.
    if (c.kind == Column::Kind::input) column["label"] = label_of(shape.prompts[input++]);
    columns.push_back(column);
  }
  entry["columns"] = columns;
  return entry;
}

}  // namespace

Answer shapes_answer() {
  nlohmann::ordered_json shapes = nlohmann::ordered_json::array();
  for (const Shape* shape : all_shapes()) shapes.push_back(shape_entry(*shape));
  return {200, "application/json", nlohmann::ordered_json{{"shapes", shapes}}.dump()};
}

}  // namespace roof::web
