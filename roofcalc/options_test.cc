/*
 * Checks parse_options on accepted command lines and on usage errors. The helper adds the program
 * name, shapes are compared by address with the table's objects, and errors by their exact text,
 * so rewording a message in the parser means changing it here too.
 */
#include "roofcalc/options.h"

#include <gtest/gtest.h>

#include <vector>

#include "calc/shape_table.h"

namespace roof {
namespace {

Options parse(std::vector<const char*> args) {
  // Parsing starts at argument 1, so place 0 has to be filled or the first real argument would be
  // skipped.
  args.insert(args.begin(), "ROOFCALC");
  return parse_options(static_cast<int>(args.size()), args.data());
}

TEST(Options, ShapeFormatAndFiles) {
  Options o = parse({"CONEFULL"});
  EXPECT_EQ(o.shape, &kConeFullShape);
  EXPECT_EQ(o.format, Format::report);
  EXPECT_TRUE(o.files.empty());
  EXPECT_EQ(o.error, "");
  // The lower-case name finds the same shape as RINGGBL would.
  o = parse({"ringgbl", "--format", "csv", "a.csv", "-", "b.csv"});
  EXPECT_EQ(o.shape, &kRingGblShape);
  EXPECT_EQ(o.format, Format::csv);
  EXPECT_EQ(o.files, (std::vector<std::string>{"a.csv", "-", "b.csv"}));
  // After "--" the second "--format" is a plain file name and needs no value.
  o = parse({"--format=json", "VLTZONE", "--", "--format"});
  EXPECT_EQ(o.format, Format::json);
  EXPECT_EQ(o.files, std::vector<std::string>{"--format"});
  o = parse({"CAPFULL", "--format", "svg", "--out", "d", "rows"});
  EXPECT_EQ(o.format, Format::svg);
  EXPECT_EQ(o.out_folder, "d");
  EXPECT_EQ(o.files, std::vector<std::string>{"rows"});
  EXPECT_EQ(parse({"CAPFULL", "--out=d", "--format=svg"}).out_folder, "d");
  EXPECT_TRUE(parse({"CONEFULL", "x", "--help"}).help);
  EXPECT_TRUE(parse({"--help"}).help);
}

TEST(Options, UsageErrors) {
  struct Case {
    std::vector<const char*> args;
    const char* error;
  };
  // "CONE" shows that the start of a shape's name is not enough. "--out d" alone fails because the
  // format is still report, and "--out=" because nothing follows the equals sign.
  const Case cases[] = {
      {{}, "no shape named"},
      {{"CONE"}, "unknown shape \"CONE\""},
      {{"CONEFULL", "--format"}, "--format needs report, csv, json or svg"},
      {{"CONEFULL", "--format", "xml"}, "unknown format \"xml\": report, csv, json or svg"},
      {{"CONEFULL", "--out", "d"}, "--out is for --format svg"},
      {{"CONEFULL", "--format", "svg", "--out"}, "--out needs a folder"},
      {{"CONEFULL", "--format", "svg", "--out="}, "--out needs a folder"},
      {{"CONEFULL", "-x"}, "unknown option \"-x\""},
  };
  for (const Case& c : cases) EXPECT_EQ(parse(c.args).error, c.error);
}

}  // namespace
}  // namespace roof
