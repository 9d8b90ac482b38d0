// ROOFCALC run as a whole program: the worked examples of the eight programs against the dialog
// programs' own printer bytes, their csv and json content, error rows, inputs and the help.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "calc/row_inputs.h"
#include "calc/shape_table.h"
#include "draw/roof_svg.h"
#include "frame/fixed_field.h"
#include "tests/file_bytes.h"
#include "tests/program_run.h"
#include "tests/roofcalc_cases.h"

namespace roof_test {
namespace {

// The printer bytes of the dialog program for the case, as a whole run leaves them.
std::string dialog_printer_bytes(const RoofCase& c) {
  Run r;
  r.program = c.shape + ".EXE";
  r.input = dialog_input(c);
  Outcome o = run(r);
  EXPECT_EQ(o.exit_status, 0) << c.shape << " " << row_of(c);
  return o.printer;
}

std::vector<RoofCase> cases_of(const std::string& shape) {
  std::vector<RoofCase> cases;
  for (const RoofCase& c : roof_cases())
    if (c.shape == shape) cases.push_back(c);
  return cases;
}

std::string rows_of(const std::vector<RoofCase>& cases, const std::string& separator = ", ") {
  std::string rows;
  for (const RoofCase& c : cases) rows += row_of(c, separator) + "\n";
  return rows;
}

std::vector<std::string> split(const std::string& text, const std::string& by) {
  std::vector<std::string> parts;
  std::size_t start = 0, at;
  while ((at = text.find(by, start)) != std::string::npos) {
    parts.push_back(text.substr(start, at - start));
    start = at + by.size();
  }
  parts.push_back(text.substr(start));
  return parts;
}

// Every report as the dialog program prints it, one after the other as on a printer that the
// program has been run for again and again.
TEST(RoofCalcProgram, ReportsAreTheDialogProgramsPrinterBytes) {
  for (const ShapeColumns& s : shape_columns()) {
    std::vector<RoofCase> cases = cases_of(s.shape);
    std::string expected;
    for (const RoofCase& c : cases) expected += dialog_printer_bytes(c);
    Outcome o = run_roofcalc(s.shape + " " + write_temp(rows_of(cases)));
    EXPECT_EQ(o.out, expected) << s.shape;
    EXPECT_EQ(o.err, "") << s.shape;
    EXPECT_EQ(o.exit_status, 0) << s.shape;
  }
}

std::string csv_header(const ShapeColumns& s) {
  std::string header = "file,line";
  for (const std::string& name : s.columns) header += "," + name + "," + name + "_value";
  return header + ",error_column,error";
}

std::string printed(float x, std::pair<int, int> field) {
  std::string text;
  roof::append_fixed(text, x, field.first, field.second);
  return text.substr(text.find_first_not_of(' '));
}

// The number of significant digits of a decimal text such as 0.4, 3000, 21.801409 or 1e+06.
int significant_digits(const std::string& text) {
  std::string digits;
  for (char c : text.substr(0, text.find('e')))
    if (c >= '0' && c <= '9') digits += c;
  std::size_t first = digits.find_first_not_of('0'), last = digits.find_last_not_of('0');
  return first == std::string::npos ? 1 : static_cast<int>(last - first + 1);
}

// The full value: a decimal that reads back to a 32-bit value, which the report prints as the
// printed text, and with fewer digits no decimal reads back to that value; except for a whole
// number beyond 2^24 written without an exponent, which is then as short as with one and exact.
void expect_full_value(const std::string& text, const std::string& shown,
                       std::pair<int, int> field) {
  float x = std::strtof(text.c_str(), nullptr);
  EXPECT_EQ(printed(x, field), shown) << text;
  int digits = significant_digits(text);
  char exact[400];
  std::snprintf(exact, sizeof exact, "%.0f", x);
  if (std::fabs(x) >= 16777216 && text.find_first_of(".e") == std::string::npos) {
    EXPECT_EQ(text, exact);
  } else if (digits > 1) {
    char shorter[400];
    std::snprintf(shorter, sizeof shorter, "%.*g", digits - 1, x);
    EXPECT_NE(std::strtof(shorter, nullptr), x) << text << " could be " << shorter;
  }
}

// csv lines without their CR LF; the last line is empty after the final line end.
std::vector<std::string> csv_lines(const std::string& out) {
  std::vector<std::string> lines = split(out, "\r\n");
  EXPECT_EQ(lines.back(), "");
  lines.pop_back();
  return lines;
}

TEST(RoofCalcProgram, CsvCarriesEveryValueAsPrintedAndInFull) {
  for (const ShapeColumns& s : shape_columns()) {
    std::vector<RoofCase> cases = cases_of(s.shape);
    Outcome o = run_roofcalc(s.shape + " --format csv", rows_of(cases, " "));
    EXPECT_EQ(o.exit_status, 0) << s.shape;
    std::vector<std::string> lines = csv_lines(o.out);
    ASSERT_EQ(lines.size(), cases.size() + 1) << s.shape;
    EXPECT_EQ(lines[0], csv_header(s));
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const RoofCase& c = cases[i];
      SCOPED_TRACE(s.shape + " " + row_of(c));
      std::vector<std::string> fields = split(lines[i + 1], ",");
      ASSERT_EQ(fields.size(), 2 + 2 * s.columns.size() + 2);
      EXPECT_EQ(fields[0], "1");
      EXPECT_EQ(fields[1], std::to_string(i + 1));
      for (std::size_t k = 0; k < s.columns.size(); ++k) {
        const std::string &shown = fields[2 + 2 * k], &full = fields[3 + 2 * k];
        EXPECT_EQ(shown, c.printed[k]) << s.columns[k];
        expect_full_value(full, shown, s.fields[k]);
      }
      for (int k = 0, typed = 0; k < static_cast<int>(s.columns.size()) && typed < s.inputs; ++k) {
        if (s.columns[k] == "W") continue;
        EXPECT_EQ(std::strtof(fields[3 + 2 * k].c_str(), nullptr),
                  std::strtof(c.typed[typed++].c_str(), nullptr))
            << s.columns[k];
      }
      EXPECT_EQ(fields[fields.size() - 2], "");
      EXPECT_EQ(fields.back(), "");
    }
  }
}

// A few full values worked out by hand: the work widths, a slope of 1200 / 3000, a radius of a
// million, and the areas of the ring of the worked example over the full circle, stored as
// 248.061157 and 262.186554, whose neighbours lie 3.05E-5 apart.
TEST(RoofCalcProgram, FullValuesAreTheShortestDecimals) {
  struct Case {
    std::string shape, row, column, full;
  };
  const Case cases[] = {
      {"CONEFULL", "3000 1200 90", "W", "180.5"},
      {"CONEFULL", "3000 1200 90", "S", "0.4"},
      {"CONEFULL", "3000 1200 90", "R", "3000"},
      {"CONEFULL", "1000000 200000 360", "R", "1e+06"},
      {"VLTZONE", "5000 2000 1000 10000 1", "W", "182"},
      {"RINGVLT", "9000 6000 3000 1500 .05 360", "S1", "248.06116"},
      {"RINGVLT", "9000 6000 3000 1500 .05 360", "S2", "262.18655"},
  };
  for (const Case& c : cases) {
    Outcome o = run_roofcalc(c.shape + " --format csv", c.row + "\n");
    std::vector<std::string> lines = csv_lines(o.out);
    ASSERT_EQ(lines.size(), 2u);
    std::vector<std::string> names = split(lines[0], ","), values = split(lines[1], ",");
    std::size_t i = 0;
    while (i < names.size() && names[i] != c.column + "_value") ++i;
    ASSERT_LT(i, values.size()) << c.column;
    EXPECT_EQ(values[i], c.full) << c.shape << " " << c.row;
  }
}

// A flat JSON object of strings and numbers, read strictly: its members in order, each value
// as it stands (a string without its quotes); a syntax error fails the test.
struct Member {
  std::string key, value;
  bool is_string;
};

std::vector<Member> parse_object(const std::string& text) {
  std::vector<Member> members;
  std::size_t i = 0;
  auto fail = [&](const char* what) {
    ADD_FAILURE() << what << " at " << i << " in " << text;
    return std::vector<Member>{};
  };
  auto string_at = [&](std::string& out) {
    if (text[i] != '"') return false;
    for (++i; i < text.size() && text[i] != '"'; ++i) {
      if (static_cast<unsigned char>(text[i]) < 0x20) return false;
      if (text[i] == '\\') ++i;
      out += text[i];
    }
    return i++ < text.size();
  };
  if (text.empty() || text[i++] != '{') return fail("no object");
  while (true) {
    Member m;
    if (!string_at(m.key)) return fail("no key");
    if (text[i++] != ':') return fail("no colon");
    m.is_string = text[i] == '"';
    if (m.is_string) {
      if (!string_at(m.value)) return fail("bad string");
    } else {
      std::size_t end = text.find_first_of(",}", i);
      m.value = text.substr(i, end - i);
      i = end;
      bool number = !m.value.empty();
      std::size_t k = m.value[0] == '-';
      if (k >= m.value.size() || m.value[k] < '0' || m.value[k] > '9') number = false;
      if (number && m.value[k] == '0' && k + 1 < m.value.size() && m.value[k + 1] >= '0' &&
          m.value[k + 1] <= '9')
        number = false;  // a leading zero
      for (char c : m.value)
        if (!std::strchr("0123456789-+.eE", c)) number = false;
      if (!number) return fail("bad number");
    }
    members.push_back(m);
    if (text[i] == '}') break;
    if (text[i++] != ',') return fail("no comma");
  }
  if (i + 1 != text.size()) return fail("text after the object");
  return members;
}

TEST(RoofCalcProgram, JsonCarriesTheContentOfCsv) {
  for (const ShapeColumns& s : shape_columns()) {
    std::string rows = rows_of(cases_of(s.shape));
    std::vector<std::string> csv = csv_lines(run_roofcalc(s.shape + " --format csv", rows).out);
    Outcome o = run_roofcalc(s.shape + " --format json", rows);
    EXPECT_EQ(o.exit_status, 0);
    std::vector<std::string> objects = split(o.out, "\n");
    EXPECT_EQ(objects.back(), "");
    objects.pop_back();
    ASSERT_EQ(objects.size() + 1, csv.size()) << s.shape;
    std::vector<std::string> names = split(csv[0], ",");
    for (std::size_t i = 0; i < objects.size(); ++i) {
      std::vector<Member> members = parse_object(objects[i]);
      std::vector<std::string> values = split(csv[i + 1], ",");
      ASSERT_EQ(members.size() + 2, names.size()) << objects[i];  // no error members
      for (std::size_t k = 0; k < members.size(); ++k) {
        EXPECT_EQ(members[k].key, names[k]);
        EXPECT_EQ(members[k].value, values[k]) << names[k];
        bool printed_text = k >= 2 && k % 2 == 0;  // NAME as printed, NAME_value a number
        EXPECT_EQ(members[k].is_string, printed_text) << names[k];
      }
    }
  }
}

// A file with every kind of line: comments, a header, blank lines, good rows and one row for each
// kind of error, with CR LF line ends on some lines.
const std::string kMixedRows =
    "# roofs of the north site\n"  // 1
    "R, H, A\n"                    // 2: column names
    "3000, 1200, 90\n"             // 3
    "\n"                           // 4
    "1000, 100, 360\n"             // 5: a height the dialog asks again for
    "1000 100.0001 360\r\n"        // 6
    "0, 1200, 90\n"                // 7
    "3000, abc, 90\n"              // 8
    "3000, 1200\n"                 // 9
    "3000, 1200, 90, 5\n"          // 10
    "00000000017, 1200, 90\n"      // 11: eleven columns, never cut to ten
    "1E-30, 1E10, 90\n"            // 12: the slope overflows
    "1E39, 1, 1\n"                 // 13
    "..5, 1, 1\n"                  // 14
    "   # an indented comment\n"   // 15
    "1500,600,360\r\n";            // 16

struct ErrorRow {
  int line, column;
  const char* reason;
};

const ErrorRow kMixedErrors[] = {
    {5, 2, "H must exceed 0.1 R"},
    {7, 1, "R must be greater than 0"},
    {8, 2, "H is not a number (F6103)"},
    {9, 3, "A is missing"},
    {10, 4, "more values than the 3 of CONEFULL"},
    {11, 1, "R is longer than 10 columns"},
    {12, 0, "M6104: MATH - floating-point error: overflow (statement 203)"},
    {13, 1, "R is beyond the largest 32-bit real (F6104)"},
    {14, 1, "R is not a number: two points before a digit (F6102)"},
};

const RoofCase kMixedGood[] = {
    {"CONEFULL", {"3000", "1200", "90"}, {}},
    {"CONEFULL", {"1000", "100.0001", "360"}, {}},
    {"CONEFULL", {"1500", "600", "360"}, {}},
};
const int kMixedGoodLines[] = {3, 6, 16};

TEST(RoofCalcProgram, ErrorRowsInCsv) {
  Outcome o = run_roofcalc("CONEFULL --format csv " + write_temp(kMixedRows));
  EXPECT_EQ(o.exit_status, 1);
  EXPECT_EQ(o.err, "");
  std::vector<std::string> lines = csv_lines(o.out);
  ASSERT_EQ(lines.size(), 1 + 3 + std::size(kMixedErrors));
  std::map<int, std::string> by_line;
  for (std::size_t i = 1; i < lines.size(); ++i)
    by_line[std::stoi(split(lines[i], ",")[1])] = lines[i];
  for (const ErrorRow& e : kMixedErrors) {
    EXPECT_EQ(by_line[e.line], "1," + std::to_string(e.line) + std::string(18, ',') + "," +
                                   std::to_string(e.column) + "," + e.reason);
  }
  for (int line : kMixedGoodLines) EXPECT_TRUE(by_line[line].ends_with(",,")) << line;
  // The rows keep the order of their lines.
  EXPECT_EQ(split(lines[1], ",")[1], "3");
  EXPECT_EQ(split(lines.back(), ",")[1], "16");
}

TEST(RoofCalcProgram, ErrorRowsInJson) {
  Outcome o = run_roofcalc("CONEFULL --format json", kMixedRows);
  EXPECT_EQ(o.exit_status, 1);
  std::vector<std::string> objects = split(o.out, "\n");
  objects.pop_back();
  ASSERT_EQ(objects.size(), 3 + std::size(kMixedErrors));
  std::size_t e = 0;
  for (const std::string& object : objects) {
    std::vector<Member> members = parse_object(object);
    ASSERT_GE(members.size(), 2u);
    int line = std::stoi(members[1].value);
    if (members.size() != 4) continue;  // a computed row
    ASSERT_LT(e, std::size(kMixedErrors));
    EXPECT_EQ(object, "{\"file\":1,\"line\":" + std::to_string(kMixedErrors[e].line) +
                          ",\"error_column\":" + std::to_string(kMixedErrors[e].column) +
                          ",\"error\":\"" + kMixedErrors[e].reason + "\"}");
    EXPECT_EQ(line, kMixedErrors[e++].line);
  }
  EXPECT_EQ(e, std::size(kMixedErrors));
}

// --takeoff puts the takeoff columns between a row's values and its error columns, in csv and
// json alike, and leaves the rest of each line as it is without the flag; a row that fails or has
// no roof to cover leaves them empty.
TEST(RoofCalcProgram, TakeoffColumnsAfterTheValues) {
  const std::string rows = "3000 1200 90\n1000 100 360\n400000 100000 360\n";
  std::vector<std::string> plain = csv_lines(run_roofcalc("CONEFULL --format csv", rows).out);
  Outcome o = run_roofcalc("CONEFULL --format csv --takeoff --allowance-ridge=8.901", rows);
  EXPECT_EQ(o.exit_status, 1);
  std::vector<std::string> lines = csv_lines(o.out);
  ASSERT_EQ(lines.size(), 4u);
  const std::string names = ",cone_count,cone_length,cone_material,cone_waste,eaves,ridge,verge";
  EXPECT_EQ(lines[0], plain[0].substr(0, plain[0].size() - 19) + names + ",error_column,error");
  // 3231.099 + 8.901 lands on 3240.000: the step keeps it.
  EXPECT_EQ(lines[1], plain[1].substr(0, plain[1].size() - 2) +
                          ",27,3240.000,15.790140,107.410,4.712389,0.000000,6.462198,,");
  EXPECT_EQ(lines[2], "1,2" + std::string(18 + 7, ',') + ",2,H must exceed 0.1 R");
  EXPECT_EQ(lines[3], plain[3].substr(0, plain[3].size() - 2) + std::string(7, ',') + ",,");

  o = run_roofcalc("VLTFULL --format json --takeoff --work-width 455 --length-step 1",
                   "5000 1000 9100 3000 0.05\n");
  EXPECT_EQ(o.exit_status, 0);
  EXPECT_NE(o.out.find("\"S2_value\":93.40758,\"side_1_count\":20,\"side_1_length\":4483.000,"
                       "\"side_1_material\":40.795300,\"side_1_waste\":0.004,"),
            std::string::npos)
      << o.out;
  EXPECT_TRUE(o.out.ends_with(",\"eaves\":18.200000,\"ridge\":9.100000,\"verge\":17.931300}\n"));
}

TEST(RoofCalcProgram, ErrorRowsOfTheReportGoToTheErrorStream) {
  Outcome o = run_roofcalc("CONEFULL " + write_temp(kMixedRows));
  EXPECT_EQ(o.exit_status, 1);
  std::string expected;
  for (const RoofCase& c : kMixedGood) expected += dialog_printer_bytes(c);
  EXPECT_EQ(o.out, expected);
  std::string errors;
  for (const ErrorRow& e : kMixedErrors) {
    errors += "ROOFCALC: file 1, line " + std::to_string(e.line);
    if (e.column > 0) errors += ", column " + std::to_string(e.column);
    errors += std::string(": ") + e.reason + "\n";
  }
  EXPECT_EQ(o.err, errors);
}

// The checks that the dialog programs add to the positive-value prompt, and a fault inside a
// report: nothing of that report is written.
TEST(RoofCalcProgram, EachShapesRefusalsAndFaults) {
  struct Case {
    std::string shape, row;
    int column;
    std::string reason;
  };
  const Case cases[] = {
      {"CONECUT", "1000 1000 500 90", 2, "R2 must be below R1"},
      {"RINGVLT", "6000 6000 3000 1500 .05 45", 2, "Rcnt must be below Rout"},
      {"RINGGBL", "5000 6000 3000 1500 1000 45", 2, "Rcnt must be below Rout"},
      {"RINGGBL", "9000 6000 7000 1500 1000 45", 3, "Rint must be below Rcnt"},
      {"VLTFULL", "1E19 0.1 10000 3000 0.05", 0,
       "M6104: MATH - floating-point error: overflow (statement 201)"},
      {"RINGGBL", "1.0000001 1 0.5 1E38 1 45", 0,
       "M6104: MATH - floating-point error: overflow (statement 202)"},
  };
  for (const Case& c : cases) {
    Outcome o = run_roofcalc(c.shape + " --format json", c.row + "\n");
    EXPECT_EQ(o.out, "{\"file\":1,\"line\":1,\"error_column\":" + std::to_string(c.column) +
                         ",\"error\":\"" + c.reason + "\"}\n");
    EXPECT_EQ(o.exit_status, 1);
    o = run_roofcalc(c.shape, c.row + "\n");
    EXPECT_EQ(o.out, "") << c.shape << " " << c.row;
    EXPECT_NE(o.err.find(c.reason), std::string::npos) << o.err;
  }
}

TEST(RoofCalcProgram, InputsInTurnNumberedFromOne) {
  std::string first = write_temp("3000,1200,90\n1500,600,360\n");
  std::string second = write_temp("R,H,A\n1000,100,360\n");  // a header in each input
  Outcome o = run_roofcalc("CONEFULL --format json " + first + " - " + second, "1,1000,1000");
  EXPECT_EQ(o.exit_status, 1);
  std::vector<std::string> objects = split(o.out, "\n");
  objects.pop_back();
  ASSERT_EQ(objects.size(), 4u);
  const char* places[] = {"{\"file\":1,\"line\":1,", "{\"file\":1,\"line\":2,",
                          "{\"file\":2,\"line\":1,", "{\"file\":3,\"line\":2,"};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(objects[i].starts_with(places[i])) << objects[i];
  // An input that cannot be opened is reported; the others go on.
  o = run_roofcalc("CONEFULL --format csv " + first + " /nonexistent/rows.csv");
  EXPECT_EQ(o.exit_status, 2);
  EXPECT_EQ(csv_lines(o.out).size(), 3u);
  EXPECT_EQ(o.err, "ROOFCALC: cannot open /nonexistent/rows.csv: No such file or directory\n");
  // An empty input gives the header alone.
  o = run_roofcalc("CONEFULL --format csv");
  EXPECT_EQ(o.out, csv_header(columns_of("CONEFULL")) + "\r\n");
  EXPECT_EQ(o.exit_status, 0);
}

TEST(RoofCalcProgram, HelpListsTheShapesWithTheirValues) {
  Outcome o = run_roofcalc("--help");
  EXPECT_EQ(o.exit_status, 0);
  EXPECT_TRUE(o.out.starts_with(
      "Usage: ROOFCALC SHAPE [--format report|csv|json|svg] [--out DIR] [FILE...]\n"));
  EXPECT_NE(o.out.find("\n  --format svg "), std::string::npos);
  EXPECT_NE(o.out.find("\n  --out DIR "), std::string::npos);
  for (const ShapeColumns& s : shape_columns()) {
    std::size_t at = o.out.find("\n" + s.shape + " ");
    ASSERT_NE(at, std::string::npos) << s.shape;
    std::size_t end = o.out.find("\n\n", at + 1);
    std::string block = o.out.substr(at, end - at);
    std::size_t from = 0;
    int number = 0;
    for (const std::string& name : s.columns) {
      std::string entry = name == "W"         ? "  fixed:      W     mm   work width, 18"
                          : number < s.inputs ? " " + std::to_string(++number) + "  " + name + " "
                                              : "   " + name + " ";
      std::size_t found = block.find(entry, name == "W" ? 0 : from);
      ASSERT_NE(found, std::string::npos) << s.shape << " " << entry;
      if (name != "W") from = found;
    }
    EXPECT_NE(block.find(" mm "), std::string::npos);
  }
}

TEST(RoofCalcProgram, UsageErrors) {
  struct Case {
    std::string args, first_line;
  };
  const Case cases[] = {
      {"", "ROOFCALC: no shape named"},
      {"CONE 1.csv", "ROOFCALC: unknown shape \"CONE\""},
      {"CONEFULL --format xml", "ROOFCALC: unknown format \"xml\": report, csv, json or svg"},
      {"CONEFULL --out drawings", "ROOFCALC: --out is for --format svg"},
      {"CONEFULL --format svg --out", "ROOFCALC: --out needs a folder"},
      {"CONEFULL --takeoff", "ROOFCALC: --takeoff is for --format csv or json"},
      {"CONEFULL --format csv --work-width 455",
       "ROOFCALC: the takeoff settings are for --takeoff"},
  };
  for (const Case& c : cases) {
    Outcome o = run_roofcalc(c.args, "3000,1200,90\n");
    EXPECT_EQ(o.exit_status, 2) << c.args;
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err.substr(0, o.err.find('\n')), c.first_line);
    EXPECT_NE(o.err.find("\nUsage: ROOFCALC SHAPE"), std::string::npos);
    EXPECT_NE(o.err.find("Shapes: CAPFULL CAPZONE CONEFULL CONECUT VLTFULL VLTZONE RINGGBL "
                         "RINGVLT\n"),
              std::string::npos);
  }
}

// The drawing of the row, as the library makes it from the row's computed columns.
std::string drawing_of(const std::string& shape, const std::vector<std::string_view>& typed) {
  const roof::Shape& s = *roof::find_shape(shape);
  roof::Real inputs[roof::kMaxInputs], columns[roof::kMaxColumns];
  roof::RowError error;
  EXPECT_TRUE(roof::read_inputs(s, typed.data(), static_cast<int>(typed.size()), inputs, error));
  roof::clear_faults();
  s.compute(inputs, columns);
  return roof::roof_svg(s, columns);
}

// A single row's drawing goes to the standard output in UTF-8, on a Shift JIS console too.
TEST(RoofCalcDrawing, OneRowToTheStandardOutput) {
  Outcome o =
      run_roofcalc("CONEFULL --format svg", "R,H,A\n3000,1200,90\n", {{"ROOF_ENCODING", "sjis"}});
  EXPECT_EQ(o.exit_status, 0) << o.err;
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out, drawing_of("CONEFULL", {"3000", "1200", "90"}));
  const char8_t* label = u8"斜長: 3231.099 mm";
  EXPECT_NE(o.out.find(reinterpret_cast<const char*>(label)), std::string::npos);
}

// Several rows: a file a row in the folder, named by its line (and by its input when there are
// several); a row that fails is reported and leaves no file.
TEST(RoofCalcDrawing, SeveralRowsIntoTheFolder) {
  std::string folder = temp_dir() + "/drawings/of/cones";
  std::string rows = write_temp("# cones\nR,H,A\n3000,1200,90\n1000,100,360\n1500,600,360\n");
  Outcome o = run_roofcalc("CONEFULL --format svg --out " + folder + " " + rows);
  EXPECT_EQ(o.exit_status, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "ROOFCALC: file 1, line 4, column 2: H must exceed 0.1 R\n");
  EXPECT_EQ(file_bytes(folder + "/3.svg"), drawing_of("CONEFULL", {"3000", "1200", "90"}));
  EXPECT_EQ(file_bytes(folder + "/5.svg"), drawing_of("CONEFULL", {"1500", "600", "360"}));
  EXPECT_FALSE(std::ifstream(folder + "/4.svg").good());
  o = run_roofcalc("CONEFULL --format=svg --out=" + folder + " " + rows + " -", "1000,400,45\n");
  EXPECT_EQ(file_bytes(folder + "/1-5.svg"), drawing_of("CONEFULL", {"1500", "600", "360"}));
  EXPECT_EQ(file_bytes(folder + "/2-1.svg"), drawing_of("CONEFULL", {"1000", "400", "45"}));
}

TEST(RoofCalcDrawing, WhatCannotBeWritten) {
  struct Case {
    std::string args, input, error;
  };
  std::string not_a_folder = write_temp("");
  const Case cases[] = {
      {"CONEFULL --format svg", "3000,1200,90\n1500,600,360\n",
       "ROOFCALC: several rows: name a folder for their drawings with --out DIR\n"},
      {"CONEFULL --format svg --out " + not_a_folder, "3000,1200,90\n",
       "ROOFCALC: cannot make the folder " + not_a_folder},
  };
  for (const Case& c : cases) {
    Outcome o = run_roofcalc(c.args, c.input);
    EXPECT_EQ(o.exit_status, 2) << c.args;
    EXPECT_EQ(o.out, "") << c.args;
    EXPECT_TRUE(o.err.starts_with(c.error)) << o.err;
  }
}

// The reports follow the console's encoding like every screen of the suite; csv stays ASCII.
TEST(RoofCalc, ReportsFollowTheConsoleEncoding) {
  roof_test::Run r;
  r.program = "/bin/sh";
  r.of_the_suite = false;
  r.input =
      "exec " + shell_words("./ROOFCALC") + " CONEFULL < " + write_temp("3000,1200,90\n") + "\n";
  r.env = {{"ROOF_ENCODING", "utf-8"}};
  Outcome utf8 = run(r);
  EXPECT_EQ(utf8.exit_status, 0) << utf8.err;
  const char8_t* title = u8" ｢円錐屋根の面積計算｣（完全円錐形）(Version 1.00)";
  EXPECT_NE(utf8.out.find(reinterpret_cast<const char*>(title)), std::string::npos);
  r.env = {{"ROOF_ENCODING", "bogus"}};
  EXPECT_EQ(run(r).exit_status, 2);
}

}  // namespace
}  // namespace roof_test
