// A workbook (.xlsx) read back as a spreadsheet would read it: its parts unzipped by the unzip
// command, and each sheet's cells by their references with the shared strings resolved.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace roof_test {

// What the tests read of a cell of a sheet: its formula, its value, its text when it has one, and
// its style (the index of its format in xl/styles.xml, "" for the default).
struct Cell {
  std::string formula, value, text;
  std::string style = {};
};

// What a cell's style shows: its number format ("General", "#,##0", "yyyy\"年\"..."), its font's
// name and boldness, and whether it is ruled on every side.
struct CellStyle {
  std::string number_format, font;
  bool bold = false, ruled = false;
};

// The style numbered `style` (a Cell's) of a workbook's xl/styles.xml; the default one for "".
CellStyle style_of(const std::string& styles_xml, const std::string& style);

// Whether the unzip command runs here (not on Windows, nor under Wine).
bool can_unzip();

// The part named `part` of the workbook at `book` (xl/worksheets/sheet1.xml), or "".
std::string part_of(const std::string& book, const std::string& part);

// The cells of a sheet's XML by reference ("G8"), shared strings resolved.
std::map<std::string, Cell> cells_of(const std::string& sheet, const std::string& strings_xml);

// The names of a workbook's sheets in its order, from its xl/workbook.xml.
std::vector<std::string> sheet_names(const std::string& workbook_xml);

// A sheet's name of the column numbered from 0: A, ..., Z, AA, ...
std::string column_name(int column);

}  // namespace roof_test
