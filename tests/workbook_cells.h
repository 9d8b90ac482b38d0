// A workbook (.xlsx) read back as a spreadsheet would read it: its parts unzipped by the unzip
// command, and each sheet's cells by their references with the shared strings resolved.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace roof_test {

// What the tests read of a cell of a sheet: its formula, its value, and its text when it has one.
struct Cell {
  std::string formula, value, text;
};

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
