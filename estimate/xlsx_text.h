// A workbook's texts written whole, as a spreadsheet reads them back, or refused by the field's
// name when no cell holds them whole: shared by every sheet of the estimate's workbook.
#pragma once

#include <xlsxwriter.h>

#include <string>

namespace roof::estimate {

// Writes the workbook's texts whole (at most kMaxCellCharacters, xlsx_export.h), or keeps why the
// first that cannot be was left out (and writes no more after it).
struct TextWriter {
  std::string refused;  // "notes: 40000 characters, ..."; empty while every text was kept

  void write(lxw_worksheet* sheet, int row, int column, const std::string& text,
             const std::string& field, lxw_format* format = nullptr);
};

// The reference of a cell from its row and column counted from 0, as a formula names it: "G8".
std::string cell_name(int row, int column);

}  // namespace roof::estimate
