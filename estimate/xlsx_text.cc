#include "estimate/xlsx_text.h"

#include <string_view>

#include "estimate/xlsx_export.h"

namespace roof::estimate {
namespace {

// Characters as a spreadsheet counts them: UTF-16 units, two for a character beyond the BMP.
std::size_t spreadsheet_length(std::string_view text) {
  std::size_t units = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++units;  // a character's first byte
    if (c >= 0xF0) ++units;           // of four bytes: a surrogate pair
  }
  return units;
}

bool is_hex(char c) {
  return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}

// `text` with each "_xHHHH_" escaped as "_x005F_xHHHH_", which a spreadsheet reads back as
// "_xHHHH_" itself rather than as the character HHHH. libxlsxwriter escapes control characters
// so, but leaves such runs as they are.
std::string escaped_runs(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "_x") == 0 && i + 6 < text.size() && is_hex(text[i + 2]) &&
        is_hex(text[i + 3]) && is_hex(text[i + 4]) && is_hex(text[i + 5]) && text[i + 6] == '_')
      out += "_x005F";
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace

void TextWriter::write(lxw_worksheet* sheet, int row, int column, const std::string& text,
                       const std::string& field, lxw_format* format) {
  if (!refused.empty()) return;
  if (text.find('\0') != std::string::npos) {
    refused = field + " holds a NUL character, which a workbook's cell cannot hold";
    return;
  }
  // Counted as written: each escaped run is six characters longer in the file.
  std::string written_text = escaped_runs(text);
  std::size_t length = spreadsheet_length(written_text);
  if (length > kMaxCellCharacters) {
    refused = field + ": " + std::to_string(length) + " characters, where a workbook's cell " +
              "holds at most " + std::to_string(kMaxCellCharacters);
    return;
  }
  lxw_error written =
      worksheet_write_string(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                             written_text.c_str(), format);
  if (written != LXW_NO_ERROR) refused = field + ": " + lxw_strerror(written);
}

std::string cell_name(int row, int column) {
  char name[LXW_MAX_CELL_NAME_LENGTH];
  lxw_rowcol_to_cell(name, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column));
  return name;
}

}  // namespace roof::estimate
