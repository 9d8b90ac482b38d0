#include "tests/workbook_cells.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace roof_test {
namespace {

// `escaped` with XML's five entities read back.
std::string xml_text(std::string_view escaped) {
  std::string out;
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] != '&') {
      out.push_back(escaped[i]);
      continue;
    }
    std::size_t end = escaped.find(';', i);
    std::string_view entity = escaped.substr(i, end - i + 1);
    out += entity == "&amp;"    ? "&"
           : entity == "&lt;"   ? "<"
           : entity == "&gt;"   ? ">"
           : entity == "&quot;" ? "\""
                                : "'";
    i = end;
  }
  return out;
}

// The text between the first <tag...> and its </tag> in `xml`, or "".
std::string inner(std::string_view xml, const std::string& tag) {
  std::size_t open = xml.find("<" + tag);
  if (open == std::string_view::npos) return {};
  std::size_t start = xml.find('>', open) + 1;
  return xml_text(xml.substr(start, xml.find("</" + tag + ">", start) - start));
}

// The value of the attribute `name` of `element`, or "".
std::string attribute(std::string_view element, const std::string& name) {
  std::size_t at = element.find(" " + name + "=\"");
  if (at == std::string_view::npos) return {};
  at += name.size() + 3;
  return std::string(element.substr(at, element.find('"', at) - at));
}

}  // namespace

bool can_unzip() {
  return std::system("unzip -v > /dev/null 2>&1") == 0;
}

std::string part_of(const std::string& book, const std::string& part) {
  std::string unzipped = book + ".part";
  std::string command = "unzip -p '" + book + "' '" + part + "' > '" + unzipped + "'";
  if (std::system(command.c_str()) != 0) return "";
  std::ostringstream bytes;
  bytes << std::ifstream(unzipped, std::ios::binary).rdbuf();
  std::remove(unzipped.c_str());
  return bytes.str();
}

std::map<std::string, Cell> cells_of(const std::string& sheet, const std::string& strings_xml) {
  std::vector<std::string> strings;
  for (std::size_t at = 0; (at = strings_xml.find("<si>", at)) != std::string::npos; ++at)
    strings.push_back(inner(strings_xml.substr(at, strings_xml.find("</si>", at) - at), "t"));
  std::map<std::string, Cell> cells;
  for (std::size_t at = 0; (at = sheet.find("<c ", at)) != std::string::npos; ++at) {
    std::size_t head_end = sheet.find('>', at);
    std::string_view head(sheet.data() + at, head_end - at);
    std::string_view body;
    if (sheet[head_end - 1] != '/')
      body = std::string_view(sheet).substr(head_end, sheet.find("</c>", head_end) - head_end);
    Cell cell{inner(body, "f"), inner(body, "v"), ""};
    if (attribute(head, "t") == "s") cell.text = strings.at(std::stoul(cell.value));
    cells[attribute(head, "r")] = cell;
  }
  return cells;
}

std::vector<std::string> sheet_names(const std::string& workbook_xml) {
  std::vector<std::string> names;
  for (std::size_t at = 0; (at = workbook_xml.find("<sheet ", at)) != std::string::npos; ++at) {
    std::string_view element(workbook_xml.data() + at, workbook_xml.find('>', at) - at);
    names.push_back(xml_text(attribute(element, "name")));
  }
  return names;
}

std::string column_name(int column) {
  std::string name;
  for (++column; column > 0; column = (column - 1) / 26)
    name.insert(name.begin(), static_cast<char>('A' + (column - 1) % 26));
  return name;
}

}  // namespace roof_test
