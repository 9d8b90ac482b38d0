// The names of the shapes' columns against their reports: each name is the one the report prints
// before the value (its blanks aside), and a name's remark in brackets is printed after it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "calc/row_inputs.h"
#include "calc/shape_table.h"
#include "tests/roofcalc_cases.h"

namespace roof {
namespace {

// The report of the first worked example of `shape`, without its blanks, half-width or full-width.
std::string report_without_blanks(const Shape& shape) {
  for (const roof_test::RoofCase& c : roof_test::roof_cases()) {
    if (c.shape != shape.name) continue;
    std::vector<std::string_view> fields(c.typed.begin(), c.typed.end());
    Real inputs[kMaxInputs];
    RowError error;
    EXPECT_TRUE(read_inputs(shape, fields.data(), static_cast<int>(fields.size()), inputs, error));
    std::string report;
    Channel channel;
    channel.collected = &report;
    shape.write_report(channel, inputs);
    std::string packed;
    for (std::size_t i = 0; i < report.size(); ++i) {
      if (report.compare(i, 2, "　") == 0) {
        ++i;
      } else if (report[i] != ' ') {
        packed.push_back(report[i]);
      }
    }
    return packed;
  }
  ADD_FAILURE() << "no worked example of " << shape.name;
  return "";
}

TEST(ShapeNames, EachColumnIsNamedAsItsReportNamesIt) {
  for (const Shape* shape : all_shapes()) {
    std::string report = report_without_blanks(*shape);
    std::set<std::string> names;
    for (const Column& c : shape->columns) {
      std::string_view name = c.name;
      std::string_view remark = name.substr(std::min(name.find('('), name.size()));
      std::string_view label = name.substr(0, name.size() - remark.size());
      bool named = report.find(std::string(label) + ":") != std::string::npos ||
                   report.find(std::string(label) + "：") != std::string::npos;
      EXPECT_TRUE(named) << shape->name << " " << c.symbol;
      EXPECT_NE(report.find(remark), std::string::npos) << shape->name << " " << c.symbol;
      // Two values of a shape never share a name: the page and the drawing tell them apart by it.
      EXPECT_TRUE(names.insert(c.name).second) << shape->name << " " << c.symbol;
    }
  }
}

// A shape's title is the menu's name of it written cleanly: the same words, with no number, no
// blank of the menu's spacing and no half-width kana, its remark in full-width brackets.
TEST(ShapeNames, EachTitleIsTheMenusNameWrittenCleanly) {
  std::set<std::string> titles;
  for (const Shape* shape : all_shapes()) {
    std::string_view title = shape->title;
    SCOPED_TRACE(shape->name);
    EXPECT_EQ(title.find(' '), std::string_view::npos);
    EXPECT_EQ(title.find("　"), std::string_view::npos);
    EXPECT_EQ(title.find('('), std::string_view::npos);
    EXPECT_EQ(title.find(".."), std::string_view::npos);
    // Shift JIS: a half-width kana is one byte from 0xA1 to 0xDF, outside a pair's second byte.
    for (std::size_t i = 0; i < title.size(); ++i) {
      auto byte = static_cast<unsigned char>(title[i]);
      if ((byte >= 0x81 && byte <= 0x9F) || byte >= 0xE0)
        ++i;
      else
        EXPECT_FALSE(byte >= 0xA1 && byte <= 0xDF) << "half-width kana at " << i;
    }
    EXPECT_TRUE(titles.insert(std::string(title)).second);
  }
}

}  // namespace
}  // namespace roof
