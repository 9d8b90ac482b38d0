/*
 * Reads a workbook's parts by searching their XML as plain text for tags and attributes, without
 * an XML parser, so the exact spelling it looks for matters. part_of unzips one part into a
 * string; sheet_names, cells_of and style_of work on such strings alone and keep no state between
 * calls. The style that cells_of stores in a cell is the index that style_of takes.
 */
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
    // The loop's own ++i then steps past the semicolon.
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
  // The 3 counts the space, the equals sign and the opening quote: a one-letter name matched at 2
  // has its value from 2 + 1 + 3 = 6.
  at += name.size() + 3;
  return std::string(element.substr(at, element.find('"', at) - at));
}

// The element numbered `index` from 0 named `tag` (<tag> or <tag ...>) inside the first <list>
// of `xml`, the whole of it; "" when there is none.
std::string_view nth_element(std::string_view xml, const std::string& list, const std::string& tag,
                             std::size_t index) {
  std::size_t at = xml.find("<" + list);
  if (at == std::string_view::npos) return {};
  std::size_t end = xml.find("</" + list + ">", at);
  // The bound keeps out the same tag in other lists, as xf also stands in cellStyleXfs. A failed
  // search gives npos, which is not below end either, so it ends the loop too.
  for (at = xml.find('>', at); (at = xml.find("<" + tag, at)) < end; ++at) {
    char after = xml[at + tag.size() + 1];
    if (after != '>' && after != ' ' && after != '/') continue;  // <borders> is no <border>
    if (index-- > 0) continue;
    std::size_t open_end = xml.find('>', at);
    // A self-closed element ends at its own bracket; otherwise the 3 counts the brackets and slash
    // of the closing tag.
    std::size_t stop =
        xml[open_end - 1] == '/' ? open_end + 1 : xml.find("</" + tag + ">", at) + tag.size() + 3;
    return xml.substr(at, stop - at);
  }
  return {};
}

// The number formats that every workbook has without naming them in its styles.
std::string built_in_format(const std::string& id) {
  // A workbook's own format id also falls through to "built-in ..." here, until style_of finds its
  // code in numFmts.
  return id == "0" ? "General" : id == "3" ? "#,##0" : id == "14" ? "m/d/yyyy" : "built-in " + id;
}

}  // namespace

CellStyle style_of(const std::string& styles_xml, const std::string& style) {
  // The xf entry holds an id for its number format, matched by value, but positions from 0 for its
  // font and border. With an index past the last xf, the empty fontId makes std::stoul throw.
  std::string_view xf =
      nth_element(styles_xml, "cellXfs", "xf", style.empty() ? 0 : std::stoul(style));
  CellStyle out;
  std::string format = attribute(xf, "numFmtId");
  out.number_format = built_in_format(format);
  for (std::size_t i = 0;; ++i) {
    std::string_view numbered = nth_element(styles_xml, "numFmts", "numFmt", i);
    if (numbered.empty()) break;
    // attribute returns the raw text, so a format code's &quot; still has to be turned into a
    // quote.
    if (attribute(numbered, "numFmtId") == format)
      out.number_format = xml_text(attribute(numbered, "formatCode"));
  }
  std::string_view font =
      nth_element(styles_xml, "fonts", "font", std::stoul(attribute(xf, "fontId")));
  out.bold = font.find("<b/>") != std::string_view::npos;
  std::size_t name = font.find("<name ");
  if (name != std::string_view::npos)
    out.font = xml_text(attribute(font.substr(name, font.find("/>", name) - name), "val"));
  std::string_view border =
      nth_element(styles_xml, "borders", "border", std::stoul(attribute(xf, "borderId")));
  out.ruled = true;
  // One side missing, or drawn in another style than thin, is enough to clear ruled.
  for (const char* side : {"<left style=\"thin\"", "<right style=\"thin\"", "<top style=\"thin\"",
                           "<bottom style=\"thin\""})
    if (border.find(side) == std::string_view::npos) out.ruled = false;
  return out;
}

bool can_unzip() {
  return std::system("unzip -v > /dev/null 2>&1") == 0;
}

std::string part_of(const std::string& book, const std::string& part) {
  // The scratch file lies beside the book, so that folder must be writable and two calls for one
  // book must not overlap.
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
  // Cells refer to shared strings by position, so an empty one is pushed as well to keep the later
  // indexes right.
  for (std::size_t at = 0; (at = strings_xml.find("<si>", at)) != std::string::npos; ++at)
    strings.push_back(inner(strings_xml.substr(at, strings_xml.find("</si>", at) - at), "t"));
  std::map<std::string, Cell> cells;
  for (std::size_t at = 0; (at = sheet.find("<c ", at)) != std::string::npos; ++at) {
    std::size_t head_end = sheet.find('>', at);
    std::string_view head(sheet.data() + at, head_end - at);
    std::string_view body;
    // A self-closed cell has no closing tag; searching for one would take in the next cell's
    // contents.
    if (sheet[head_end - 1] != '/')
      body = std::string_view(sheet).substr(head_end, sheet.find("</c>", head_end) - head_end);
    Cell cell{inner(body, "f"), inner(body, "v"), "", attribute(head, "s")};
    // For type "s" the value is an index: value "2" gives the third shared string as text, and
    // value stays "2". An index past the list throws.
    if (attribute(head, "t") == "s") cell.text = strings.at(std::stoul(cell.value));
    cells[attribute(head, "r")] = cell;
  }
  return cells;
}

std::vector<std::string> sheet_names(const std::string& workbook_xml) {
  std::vector<std::string> names;
  // The space after the tag's name keeps the enclosing sheets element from matching.
  for (std::size_t at = 0; (at = workbook_xml.find("<sheet ", at)) != std::string::npos; ++at) {
    std::string_view element(workbook_xml.data() + at, workbook_xml.find('>', at) - at);
    names.push_back(xml_text(attribute(element, "name")));
  }
  return names;
}

std::string column_name(int column) {
  std::string name;
  // There is no zero digit, hence the 1 taken off at each step: column 27 becomes 28, gives B and
  // leaves 1, which gives A, so AB.
  for (++column; column > 0; column = (column - 1) / 26)
    name.insert(name.begin(), static_cast<char>('A' + (column - 1) % 26));
  return name;
}

}  // namespace roof_test
