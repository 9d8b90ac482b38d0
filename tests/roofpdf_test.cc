// ROOFPDF run as a whole program on the reports of the suite: one A4 page a report, read back
// with pdftotext -bbox: each word's text, columns and line on the grid; both encodings; the
// control bytes of a printer stream; a file of several reports; the failures. Plain literals are
// Shift JIS (compiled like the programs), u8 literals UTF-8.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/encoding.h"
#include "tests/pdf_words.h"
#include "tests/program_run.h"
#include "tests/report_records.h"
#include "tests/worked_examples.h"

namespace roof_test {
namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

Outcome run_filter(const std::string& input, Env env = {}) {
  Run r;
  r.program = "ROOFPDF";
  r.input = input;
  r.env = std::move(env);
  return run(r);
}

// The pages of the PDF that the filter makes of `input`; a failed run or read is a test failure.
std::vector<PdfPage> pdf_pages(const std::string& input, Env env = {}) {
  Outcome o = run_filter(input, std::move(env));
  EXPECT_EQ(o.exit_status, 0) << o.err;
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out.substr(0, 5), "%PDF-");
  std::string error;
  std::vector<PdfPage> pages = read_pdf_pages(o.out, error);
  EXPECT_EQ(error, "");
  return pages;
}

TEST(Roofpdf, EveryWorkedReportIsOnePage) {
  SKIP_WITHOUT_PDF_TOOLS();
  for (const WorkedExample& example : worked_examples()) {
    SCOPED_TRACE(example.name);
    const std::string& printed = baseline(example).printer;
    ASSERT_NE(printed.find('\f'), std::string::npos);
    std::vector<PdfPage> pages = pdf_pages(printed);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(page_shows(pages[0], words_of_lines(report_lines(printed))));
  }
}

// CONEFULL's report as the printer receives it in Shift JIS and in UTF-8; its page is kept as a
// picture in the build folder for a person to look at.
TEST(Roofpdf, ConefullReportInBothEncodings) {
  SKIP_WITHOUT_PDF_TOOLS();
  const std::string sjis = printer_bytes(conefull_report());
  const std::vector<GridWord> expected = words_of_lines(report_lines(sjis));
  ASSERT_EQ(expected[0].sjis, "｢円錐屋根の面積計算｣（完全円錐形）(Version");
  ASSERT_EQ(expected[0].line, 1);
  ASSERT_EQ(expected[0].column, 1);

  std::vector<PdfPage> pages = pdf_pages(sjis, {{"ROOF_PRINTER_ENCODING", "sjis"}});
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(page_shows(pages[0], expected));
  pages = pdf_pages(platform::utf8_of(sjis), {{"ROOF_ENCODING", "utf-8"}});
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(page_shows(pages[0], expected));

  Outcome o = run_filter(sjis);
  std::string pdf = temp_dir() + "/CONEFULL.pdf";
  std::ofstream(pdf, std::ios::binary) << o.out;
  std::string png = std::string(ROOF_PAGE_PICTURE);
  EXPECT_EQ(system(("pdftoppm -png -r 100 -singlefile " + pdf + " " + png.substr(0, png.size() - 4))
                       .c_str()),
            0);
}

// Half-width and full-width characters side by side keep the grid: every word starts on its
// column and ends where its Shift JIS bytes end.
TEST(Roofpdf, FullAndHalfWidthKeepTheGrid) {
  SKIP_WITHOUT_PDF_TOOLS();
  const std::vector<std::string> lines = {
      "ｱｲｳ円A ｶﾞｷﾞ（全角） 123ｍｍ２",
      " ①×÷ ﾊﾝｶｸ漢字ﾊﾝｶｸ A1B2",
      "  ｢ｶｯｺ｣「かっこ」；:",
  };
  std::string stream;
  for (const std::string& line : lines) stream += line + "\r\n";
  for (const char* encoding : {"sjis", "utf-8"}) {
    SCOPED_TRACE(encoding);
    std::vector<PdfPage> pages =
        pdf_pages(encoding == std::string("sjis") ? stream : platform::utf8_of(stream),
                  {{"ROOF_ENCODING", encoding}});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(page_shows(pages[0], words_of_lines(lines)));
  }
}

// The control bytes of a printer stream: where they leave the head, how many sheets come out.
struct ControlCase {
  const char* name;
  std::string stream;
  std::vector<std::vector<GridWord>> pages;
};

const ControlCase kControlCases[] = {
    {"lone_cr_overprints",
     "abc\rxy\r\n    漢字\r",
     {{{0, 0, "abc"}, {0, 0, "xy"}, {1, 4, "漢字"}}}},
    {"lone_cr_then_blanks_fill_the_line", "円\r   def", {{{0, 0, "円"}, {0, 3, "def"}}}},
    {"backspaces_overstrike", "ab\b\b__\r\n\b\bc", {{{0, 0, "ab"}, {0, 0, "__"}, {1, 0, "c"}}}},
    {"final_page_eject_and_line_ends_start_no_sheet",
     "\r\n 円\r\n\f\b \r\r\n\r\n",
     {{{1, 1, "円"}}}},
    {"page_eject_starts_a_sheet", "one\r\n\ftwo\f", {{{0, 0, "one"}}, {{0, 0, "two"}}}},
    {"page_ejects_without_text_print_no_blank_sheet",
     "one\f\f\r\n\f  \ftwo",
     {{{0, 0, "one"}}, {{0, 0, "two"}}}},
    {"lf_alone_starts_the_next_line", "one\ntwo", {{{0, 0, "one"}, {1, 0, "two"}}}},
    {"empty_input_is_one_blank_page", "", {{}}},
};

void PrintTo(const ControlCase& c, std::ostream* os) {
  *os << c.name;
}

class RoofpdfControls : public testing::TestWithParam<ControlCase> {
 protected:
  void SetUp() override { SKIP_WITHOUT_PDF_TOOLS(); }
};

TEST_P(RoofpdfControls, PlaceTheHead) {
  std::vector<PdfPage> pages = pdf_pages(GetParam().stream);
  ASSERT_EQ(pages.size(), GetParam().pages.size());
  for (std::size_t i = 0; i < pages.size(); ++i) {
    EXPECT_TRUE(page_shows(pages[i], GetParam().pages[i])) << "page " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RoofpdfControls, testing::ValuesIn(kControlCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ROOFCALC CONEFULL's reports of `rows`. The harness starts a program without arguments, so a
// shell starts it.
Outcome run_roofcalc_conefull(const std::string& rows) {
  std::string path = temp_dir() + "/rows";
  std::ofstream(path, std::ios::binary) << rows;
  Run r;
  r.program = "/bin/sh";
  r.input = "exec ./ROOFCALC CONEFULL " + path + "\n";
  return run(r);
}

// ROOFCALC's reports of several rows: a page each, every one the report of its row alone. The line
// end that each program run writes after its page eject moves the next report one line down its
// sheet, as on a line printer.
TEST(Roofpdf, FileOfSeveralReportsIsAPageEach) {
  SKIP_WITHOUT_PDF_TOOLS();
  const std::vector<std::string> rows = {"1500 600 360\n", "3000 1200 90\n", "1000 500 45\n"};
  std::string all;
  for (const std::string& row : rows) all += row;
  Outcome reports = run_roofcalc_conefull(all);
  ASSERT_EQ(reports.exit_status, 0) << reports.err;

  std::vector<PdfPage> pages = pdf_pages(reports.out);
  ASSERT_EQ(pages.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Outcome one = run_roofcalc_conefull(rows[i]);
    std::vector<GridWord> expected = words_of_lines(report_lines(one.out), i == 0 ? 0 : 1);
    EXPECT_TRUE(page_shows(pages[i], expected)) << "report " << i + 1;
  }
  // The shift of the later pages is measured against the first: one line pitch exactly.
  ASSERT_FALSE(pages[1].empty());
  EXPECT_NEAR(pages[1][0].y_min - pages[0][0].y_min, 16, 0.01);
}

// A filter that cannot make the PDF says why and ends with a failure status, writing no PDF.
struct FailureCase {
  const char* name;
  Run run;
  int status;
  std::string said;
};

Run failing(Env env, Stdin in = Stdin::pipe, Stdout out = Stdout::pipe) {
  Run r;
  r.program = "ROOFPDF";
  r.input = "\r\n report\r\n\f\b \r\r\n";
  r.env = std::move(env);
  r.stdin_kind = in;
  r.stdout_kind = out;
  return r;
}

TEST(Roofpdf, FailuresAreReported) {
  std::string no_fonts = temp_dir() + "/fonts.conf";
  std::ofstream(no_fonts) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  const FailureCase cases[] = {
      {"font_missing", failing({{"FONTCONFIG_FILE", no_fonts}}), 1,
       "ROOFPDF: the font \"Noto Sans Mono CJK JP\" is not installed (fonts-noto-cjk)\n"},
      {"input_unreadable", failing({}, Stdin::directory), 1,
       "ROOFPDF: standard input: Is a directory\n"},
      {"output_full", failing({}, Stdin::pipe, Stdout::full), 1,
       "ROOFPDF: standard output: No space left on device\n"},
      {"bad_encoding", failing({{"ROOF_PRINTER_ENCODING", "latin1"}}), 2,
       "ROOFPDF: ROOF_PRINTER_ENCODING=\"latin1\" is not an accepted value: use sjis or utf-8\n"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome o = run(c.run);
    EXPECT_EQ(o.exit_status, c.status);
    EXPECT_EQ(o.err, c.said);
    EXPECT_EQ(o.out, "");
  }
}

}  // namespace
}  // namespace roof_test
