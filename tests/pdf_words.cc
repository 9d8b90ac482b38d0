/*
 * Checks that a PDF page shows the words a report's printer bytes place on the grid. One path runs
 * pdftotext on a temporary copy of the PDF and parses its output into pages of boxed words; the
 * other cuts Shift JIS lines into words whose columns are byte offsets. The final comparison sorts
 * both lists by place and checks them pair by pair.
 */
#include "tests/pdf_words.h"

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <tuple>

#include "platform/encoding.h"
#include "platform/report_page.h"
#include "tests/program_run.h"

namespace roof_test {
namespace {

constexpr double kTolerance = 0.01;  // points; the PDF keeps positions to a thousandth

// pdftotext writes the five characters that HTML escapes as entities.
std::string unescape(std::string text) {
  // The ampersand comes last: "&amp;lt;" stands for the text "&lt;", and unescaping "&amp;" first
  // would go on to turn it into "<".
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, c] : entities) {
    for (std::size_t at; (at = text.find(entity)) != std::string::npos;)
      text.replace(at, std::string(entity).size(), c);
  }
  return text;
}

constexpr const char* kFullWidthBlank = "\x81\x40";

bool is_lead_byte(char byte) {
  // The cast matters where char is signed: 0x82 would be negative there and fall outside both
  // ranges. The gap between the ranges holds the single-byte half-width katakana, which take one
  // column.
  auto b = static_cast<unsigned char>(byte);
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool near(double a, double b) {
  return std::fabs(a - b) < kTolerance;
}

}  // namespace

std::string pdf_tools_missing() {
  for (const char* tool : {"pdftotext", "pdftoppm"}) {
    if (system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) != 0)
      return std::string(tool) + " is not installed here (poppler-utils)";
  }
  return "";
}

std::vector<PdfPage> read_pdf_pages(const std::string& pdf, std::string& error) {
  std::string path = temp_dir() + "/read.pdf";
  std::ofstream(path, std::ios::binary) << pdf;
  FILE* pipe = popen(("pdftotext -bbox " + path + " - 2>&1").c_str(), "r");
  std::string html;
  char buf[4096];
  for (std::size_t n; pipe != nullptr && (n = fread(buf, 1, sizeof buf, pipe)) > 0;)
    html.append(buf, n);
  int status = pipe != nullptr ? pclose(pipe) : -1;
  // Because of 2>&1 the output carries the tool's messages too. Parsing goes on even after a
  // failure, so error has to be looked at before the pages are used.
  error = status == 0 ? "" : "pdftotext failed: " + html;
  // Each page is a "<page ...>" element; each word a line "<word xMin=... >text</word>".
  std::vector<PdfPage> pages;
  for (std::size_t at = 0; at < html.size();) {
    std::size_t end = std::min(html.find('\n', at), html.size());
    std::string line = html.substr(at, end - at);
    at = end + 1;
    PdfWord word{};
    // sscanf does not count %n among its results, so four matches alone do not show that the
    // closing "> was met. text_at stays 0 unless it was, and then holds the offset of the word's
    // text.
    int text_at = 0;
    if (line.find("<page ") != std::string::npos) {
      pages.emplace_back();
    } else if (!pages.empty() &&
               sscanf(line.c_str(), " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">%n",
                      &word.x_min, &word.y_min, &word.x_max, &word.y_max, &text_at) == 4 &&
               text_at > 0) {
      std::size_t text_end = line.rfind("</word>");
      word.text = unescape(line.substr(text_at, text_end - text_at));
      pages.back().push_back(word);
    }
  }
  return pages;
}

std::vector<GridWord> words_of_lines(const std::vector<std::string>& lines, int first_line) {
  std::vector<GridWord> words;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    GridWord* word = nullptr;
    for (std::size_t at = 0; at < line.size();) {
      // Stepping by whole characters keeps a second byte from being taken for a character of its
      // own. In "A", a two-byte character, a blank and "B", the words start at columns 0 and 4.
      std::size_t length = is_lead_byte(line[at]) ? 2 : 1;
      std::string c = line.substr(at, length);
      if (c == " " || c == kFullWidthBlank) {
        word = nullptr;
      } else {
        if (word == nullptr) {
          word = &words.emplace_back(
              GridWord{first_line + static_cast<int>(i), static_cast<int>(at), ""});
        }
        word->sjis += c;
      }
      at += length;
    }
  }
  return words;
}

std::vector<std::string> report_lines(const std::string& printer_bytes) {
  std::vector<std::string> lines;
  std::string page = printer_bytes.substr(0, printer_bytes.find('\f'));
  // The <= lets a final CR LF yield one more, empty line: "A\r\nB\r\n" leaves at at 6, the page's
  // size, and gives "A", "B" and "".
  for (std::size_t at = 0; at <= page.size();) {
    std::size_t end = std::min(page.find("\r\n", at), page.size());
    lines.push_back(page.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

::testing::AssertionResult page_shows(const PdfPage& page, std::vector<GridWord> expected) {
  // Ties are broken by the UTF-8 text, as in the sort of the page's words below; the order of the
  // Shift JIS bytes can differ.
  auto by_place = [](const GridWord& a, const GridWord& b) {
    return std::make_tuple(a.line, a.column, platform::utf8_of(a.sjis)) <
           std::make_tuple(b.line, b.column, platform::utf8_of(b.sjis));
  };
  std::sort(expected.begin(), expected.end(), by_place);
  PdfPage got = page;
  // Overprinted words stand at one place: their texts order them.
  std::sort(got.begin(), got.end(), [](const PdfWord& a, const PdfWord& b) {
    if (!near(a.y_min, b.y_min)) return a.y_min < b.y_min;
    if (!near(a.x_min, b.x_min)) return a.x_min < b.x_min;
    return a.text < b.text;
  });
  if (got.size() != expected.size())
    return ::testing::AssertionFailure()
           << got.size() << " words on the page, " << expected.size() << " expected";
  if (got.empty()) return ::testing::AssertionSuccess();
  for (std::size_t i = 0; i < got.size(); ++i) {
    const GridWord& want = expected[i];
    const PdfWord& word = got[i];
    double x_min = platform::kMargin + want.column * platform::kColumnPitch;
    double x_max = x_min + static_cast<double>(want.sjis.size()) * platform::kColumnPitch;
    double y_min = got[0].y_min + (want.line - expected[0].line) * platform::kLinePitch;
    if (word.text != platform::utf8_of(want.sjis) || !near(word.x_min, x_min) ||
        !near(word.x_max, x_max) || !near(word.y_min, y_min))
      return ::testing::AssertionFailure()
             << "word " << i << ": \"" << word.text << "\" at x " << word.x_min << "-" << word.x_max
             << ", y " << word.y_min << "; expected \"" << platform::utf8_of(want.sjis)
             << "\" (line " << want.line << ", column " << want.column << ") at x " << x_min << "-"
             << x_max << ", y " << y_min;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace roof_test
