// The pages of a PDF read back as positioned words (pdftotext -bbox), and the check that a page
// shows a report's words at their places on the filter's grid.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace roof_test {

// A word as pdftotext reads it back: its box in points from the page's top left, its UTF-8 text.
struct PdfWord {
  double x_min, y_min, x_max, y_max;
  std::string text;
};
using PdfPage = std::vector<PdfWord>;

// Why the PDF tools that read pages back (poppler-utils) cannot run here; "" when they can.
std::string pdf_tools_missing();

// Skips a case that reads pages back where the PDF tools are missing, saying which.
#define SKIP_WITHOUT_PDF_TOOLS()                                                \
  if (std::string missing = ::roof_test::pdf_tools_missing(); !missing.empty()) \
  GTEST_SKIP() << missing

// The pages of the PDF in `pdf` (its bytes); "" in `error` or why they could not be read.
std::vector<PdfPage> read_pdf_pages(const std::string& pdf, std::string& error);

// A word expected on the grid: its line, its first column and its Shift JIS text, whose bytes are
// its columns.
struct GridWord {
  int line;
  int column;
  std::string sjis;
};

// The words of printed lines given in Shift JIS, line i on grid line first_line + i.
std::vector<GridWord> words_of_lines(const std::vector<std::string>& lines, int first_line = 0);

// The lines of a report's printer bytes as a line printer shows them: split at CR LF up to the
// page eject.
std::vector<std::string> report_lines(const std::string& printer_bytes);

// True when the page holds exactly these words, each with its text, starting and ending on the
// columns of its characters and standing on its line (lines a line pitch apart).
::testing::AssertionResult page_shows(const PdfPage& page, std::vector<GridWord> expected);

}  // namespace roof_test
