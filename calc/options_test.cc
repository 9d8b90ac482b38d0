/*
 * Feeds argument lists to parse_options and checks the shape, format, files and help flag it
 * returns, or the exact error text.
 */
#include "calc/options.h"

#include <gtest/gtest.h>

#include <vector>

#include "calc/shape_table.h"

namespace roof {
namespace {

// Puts the program name in front, as in a real argv, so the cases list just what a user types. The
// vector is a copy, free to change.
Options parse(std::vector<const char*> args) {
  args.insert(args.begin(), "ROOFCALC");
  return parse_options(static_cast<int>(args.size()), args.data());
}

TEST(Options, ShapeFormatAndFiles) {
  Options o = parse({"CONEFULL"});
  EXPECT_EQ(o.shape, &kConeFullShape);
  EXPECT_EQ(o.format, Format::report);
  EXPECT_TRUE(o.files.empty());
  EXPECT_EQ(o.error, "");
  // The shape is found in lower case too, and "-" stays in the file list in its place.
  o = parse({"ringgbl", "--format", "csv", "a.csv", "-", "b.csv"});
  EXPECT_EQ(o.shape, &kRingGblShape);
  EXPECT_EQ(o.format, Format::csv);
  EXPECT_EQ(o.files, (std::vector<std::string>{"a.csv", "-", "b.csv"}));
  // After "--" even "--format" is a file name.
  o = parse({"--format=json", "VLTZONE", "--", "--format"});
  EXPECT_EQ(o.format, Format::json);
  EXPECT_EQ(o.files, std::vector<std::string>{"--format"});
  // Help is recognised with or without a shape, also after a file.
  EXPECT_TRUE(parse({"CONEFULL", "x", "--help"}).help);
  EXPECT_TRUE(parse({"--help"}).help);
}

TEST(Options, UsageErrors) {
  struct Case {
    std::vector<const char*> args;
    const char* error;
  };
  const Case cases[] = {
      {{}, "no shape named"},
      {{"CONE"}, "unknown shape \"CONE\""},
      {{"CONEFULL", "--format"}, "--format needs report, csv or json"},
      {{"CONEFULL", "--format", "xml"}, "unknown format \"xml\": report, csv or json"},
      {{"CONEFULL", "-x"}, "unknown option \"-x\""},
  };
  for (const Case& c : cases) EXPECT_EQ(parse(c.args).error, c.error);
}

}  // namespace
}  // namespace roof
