/*
 * Tables of rows and fields with the expected outcome check the splitting, the skipped lines, the
 * test for column names and the reading of one value. Failure messages quote the input, which
 * tells the cases of a loop apart.
 */
#include "calc/row_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/field_value.h"

namespace roof {
namespace {

std::vector<std::string> fields_of(std::string_view row) {
  std::string_view held[8];
  int count = split_fields(row, held, 8);
  std::vector<std::string> fields;
  for (int i = 0; i < count && i < 8; ++i) fields.emplace_back(held[i]);
  // A row of ten fields stores eight, then grows to ten with two empty strings, so the comparison
  // checks the returned count as well.
  fields.resize(static_cast<std::size_t>(count));  // fields beyond the room stay empty here
  return fields;
}

TEST(RowFields, CommasOrBlanksSeparate) {
  struct Case {
    const char* row;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"3000,1200,90", {"3000", "1200", "90"}},
      {" 3000 , 1200,\t90 ", {"3000", "1200", "90"}},
      {"3000 1200\t 90", {"3000", "1200", "90"}},
      {"  3000   1200  90  ", {"3000", "1200", "90"}},
      // With a comma only the commas separate: blanks inside a field are the field's own.
      {"1 200,600,90", {"1 200", "600", "90"}},
      {"3000,,90", {"3000", "", "90"}},
      {"3000,1200,90,", {"3000", "1200", "90", ""}},
      {",", {"", ""}},
      {"7", {"7"}},
      {"1,2,3,4,5,6,7,8,9,10", {"1", "2", "3", "4", "5", "6", "7", "8", "", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(fields_of(c.row), c.fields) << '"' << c.row << '"';
}

TEST(RowFields, LinesWithoutARow) {
  for (const char* line : {"", "   ", "\t", "#", "# a comment, 1, 2", "   # indented"})
    EXPECT_TRUE(is_skipped_line(line)) << '"' << line << '"';
  // '#' marks a comment only as the first character after blanks, and a lone comma is a row of two
  // empty fields.
  for (const char* line : {"1", " 1 # not a comment", ","})
    EXPECT_FALSE(is_skipped_line(line)) << '"' << line << '"';
}

TEST(RowFields, ColumnNamesStartWithALetterAndAreNoValue) {
  struct Case {
    const char* row;
    bool names;
  };
  // "R (mm), H (mm), A (deg)" has commas, so each name keeps its blank. "Circumferential angle"
  // has none and splits in two; its first word, 15 characters long, fails as a value, which is
  // what a name needs.
  const Case cases[] = {
      {"R,H,A", true},
      {"Rout, Rcnt, Rint, H1, H2, A", true},
      {"R (mm), H (mm), A (deg)", true},
      {"D E", true},                    // an exponent letter alone is no value
      {"Circumferential angle", true},  // longer than a field
      {"R,1200,A", false},              // a value among them
      {"E5,H,A", false},                // E5 is a value (0) by the field rules
      {"1E5,H,A", false},
      {"R,,A", false},
      {"3000,1200,90", false},
  };
  for (const Case& c : cases) {
    std::string_view held[8];
    // No row here has more than eight fields, so `count` can go straight on to is_column_names.
    int count = split_fields(c.row, held, 8);
    EXPECT_EQ(is_column_names(held, count), c.names) << '"' << c.row << '"';
  }
}

TEST(FieldValue, TheDialogsTenColumnsAndNoMore) {
  struct Case {
    const char* field;
    float value;
    const char* failure;
  };
  // In "12+2" the sign alone starts the exponent: 12 times 10 squared is 1200. "1 200" loses its
  // blank, and an empty field is 0, not a failure. "3000.000000" is a plain number but has 11
  // characters, and the length is checked first.
  const Case cases[] = {
      {"1200", 1200, nullptr},
      {"1.2E3", 1200, nullptr},
      {"12+2", 1200, nullptr},
      {"1 200", 1200, nullptr},
      {"0000000001", 1, nullptr},  // ten columns: read as the dialog reads them
      {"", 0, nullptr},
      {"-5", -5, nullptr},
      {"00000000017", 0, "is longer than 10 columns"},  // the dialog would read 1
      {"3000.000000", 0, "is longer than 10 columns"},
      {"abc", 0, "is not a number (F6103)"},
      {"1.5E", 0, "is not a number (F6103)"},
      {"..5", 0, "is not a number: two points before a digit (F6102)"},
      {"1E39", 0, "is beyond the largest 32-bit real (F6104)"},
  };
  for (const Case& c : cases) {
    FieldValue f = read_field_value(c.field);
    // The value is compared only for fields that read well; the 0 beside a failure is a filler.
    if (c.failure == nullptr) {
      EXPECT_EQ(f.failure, nullptr) << '"' << c.field << '"';
      EXPECT_EQ(f.value.value, c.value) << '"' << c.field << '"';
    } else {
      // Compares the characters, as the reason is a C string and equal texts may have different
      // addresses.
      EXPECT_STREQ(f.failure, c.failure) << '"' << c.field << '"';
    }
  }
}

}  // namespace
}  // namespace roof
