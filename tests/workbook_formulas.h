// A workbook's formulas worked out by the tests themselves, from the other cells' formulas and
// numbers, so that a test checks what a spreadsheet would show rather than the values cached in
// the file by the program that wrote it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/workbook_cells.h"

namespace roof_test {

// A sheet's cells by reference ("G8"), as cells_of reads them.
using SheetCells = std::map<std::string, Cell>;

// The sheets of a workbook by name, and their names in the workbook's order.
struct Workbook {
  std::vector<std::string> names;
  std::map<std::string, SheetCells> sheets;
};

// Every sheet of the workbook at `book` (xl/workbook.xml's names, xl/worksheets/sheetN.xml's
// cells); an empty workbook when it cannot be read.
Workbook read_workbook(const std::string& book);

// A cell's value as a spreadsheet computes it, or why it has none (`error` not empty).
struct Evaluation {
  double value = 0;
  std::string error;
};

// The value of the cell `reference` ("G12", "$G$12") of `sheet`: its formula evaluated through
// the cells it refers to, its number, or 0 when it is empty. ROUND, ROUNDUP, ROUNDDOWN, CEILING,
// SUM, SUMIFS (equality criteria), MAX and MIN; a text in arithmetic, a cycle, a division by 0,
// an unknown function or sheet are errors.
Evaluation evaluate(const Workbook& book, const std::string& sheet, const std::string& reference);

}  // namespace roof_test
