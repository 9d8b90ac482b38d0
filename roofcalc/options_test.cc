/*
 * Checks the command line parser on argument lists given as literals, without running the program.
 * One test covers shape, format, folder and files, one the takeoff settings, and one a table of
 * faulty command lines with their messages. Each list goes through a helper that supplies argument
 * 0, and the tests then compare members of the returned Options.
 */
#include "roofcalc/options.h"

#include <gtest/gtest.h>

#include <vector>

#include "calc/shape_table.h"

namespace roof {
namespace {

Options parse(std::vector<const char*> args) {
  // The parser starts at argument 1, so without this entry it would skip the first word of the
  // test. No null pointer ends the list, so the parser has to go by the count alone.
  args.insert(args.begin(), "ROOFCALC");
  return parse_options(static_cast<int>(args.size()), args.data());
}

TEST(Options, ShapeFormatAndFiles) {
  Options o = parse({"CONEFULL"});
  // Compares addresses: the parser must hand out the table's own shape, not a copy.
  EXPECT_EQ(o.shape, &kConeFullShape);
  EXPECT_EQ(o.format, Format::report);
  EXPECT_TRUE(o.files.empty());
  EXPECT_EQ(o.error, "");
  // The name in small letters finds the same shape, and "-" is kept among the files in its place.
  o = parse({"ringgbl", "--format", "csv", "a.csv", "-", "b.csv"});
  EXPECT_EQ(o.shape, &kRingGblShape);
  EXPECT_EQ(o.format, Format::csv);
  EXPECT_EQ(o.files, (std::vector<std::string>{"a.csv", "-", "b.csv"}));
  // An option may stand before the shape. The second "--format" follows "--", so it is a file name
  // and does not ask for a format.
  o = parse({"--format=json", "VLTZONE", "--", "--format"});
  EXPECT_EQ(o.format, Format::json);
  EXPECT_EQ(o.files, std::vector<std::string>{"--format"});
  o = parse({"CAPFULL", "--format", "svg", "--out", "d", "rows"});
  EXPECT_EQ(o.format, Format::svg);
  EXPECT_EQ(o.out_folder, "d");
  EXPECT_EQ(o.files, std::vector<std::string>{"rows"});
  // The folder comes before the format that permits it, which passes only because the combination
  // is checked after the last argument.
  EXPECT_EQ(parse({"CAPFULL", "--out=d", "--format=svg"}).out_folder, "d");
  EXPECT_TRUE(parse({"CONEFULL", "x", "--help"}).help);
  EXPECT_TRUE(parse({"--help"}).help);
}

TEST(Options, TakeoffAndItsSettings) {
  Options o = parse({"VLTFULL", "--format", "csv", "rows"});
  EXPECT_FALSE(o.takeoff);
  // Mixes both ways of giving a value. The allowance of 0 is at its lower limit and must be
  // accepted, while the same 0 is refused for the width and the step in UsageErrors.
  o = parse({"VLTFULL", "--format=json", "--takeoff", "--work-width", "455", "--allowance-eaves=50",
             "--allowance-ridge", "0", "--length-step=0.5", "rows"});
  EXPECT_EQ(o.error, "");
  EXPECT_TRUE(o.takeoff);
  EXPECT_EQ(o.takeoff_settings.work_width_mm, 455.0);
  EXPECT_EQ(o.takeoff_settings.allowance_eaves_mm, 50.0);
  EXPECT_EQ(o.takeoff_settings.allowance_ridge_mm, 0.0);
  EXPECT_EQ(o.takeoff_settings.length_step_mm, 0.5);
  EXPECT_EQ(o.files, std::vector<std::string>{"rows"});
  // Left alone, the work width is the program's own and the rest their defaults.
  o = parse({"CONEFULL", "--format", "csv", "--takeoff"});
  // An unset width has to stay distinct from any number, because the run then takes the shape
  // program's own.
  EXPECT_FALSE(o.takeoff_settings.work_width_mm.has_value());
  EXPECT_EQ(o.takeoff_settings.length_step_mm, 10.0);
}

TEST(Options, UsageErrors) {
  struct Case {
    std::vector<const char*> args;
    const char* error;
  };
  // Messages are compared in full, so a change of wording in the parser or in the range check
  // needs a change here. The rows for --work-width=4x and --work-width=inf separate the two
  // stages: the first fails as a number, the second reads as one and fails on its range.
  const Case cases[] = {
      {{}, "no shape named"},
      {{"CONE"}, "unknown shape \"CONE\""},
      {{"CONEFULL", "--format"}, "--format needs report, csv, json or svg"},
      {{"CONEFULL", "--format", "xml"}, "unknown format \"xml\": report, csv, json or svg"},
      {{"CONEFULL", "--out", "d"}, "--out is for --format svg"},
      {{"CONEFULL", "--format", "svg", "--out"}, "--out needs a folder"},
      {{"CONEFULL", "--format", "svg", "--out="}, "--out needs a folder"},
      {{"CONEFULL", "-x"}, "unknown option \"-x\""},
      {{"CONEFULL", "--takeoff"}, "--takeoff is for --format csv or json"},
      {{"CONEFULL", "--format", "svg", "--takeoff"}, "--takeoff is for --format csv or json"},
      {{"CONEFULL", "--format", "csv", "--length-step", "5"},
       "the takeoff settings are for --takeoff"},
      {{"CONEFULL", "--format=csv", "--takeoff", "--work-width"},
       "--work-width needs a length in mm"},
      {{"CONEFULL", "--format=csv", "--takeoff", "--work-width=4x"},
       "--work-width needs a length in mm, not \"4x\""},
      {{"CONEFULL", "--format=csv", "--takeoff", "--work-width", "0"},
       "--work-width must be above 0"},
      {{"CONEFULL", "--format=csv", "--takeoff", "--length-step=0"},
       "--length-step must be above 0"},
      {{"CONEFULL", "--format=csv", "--takeoff", "--allowance-eaves", "-1"},
       "--allowance-eaves must not be below 0"},
      // Beyond it the takeoff's products in micrometres would overflow.
      {{"CONEFULL", "--format=csv", "--takeoff", "--allowance-eaves", "1e15"},
       "--allowance-eaves must not be above 1000000 mm"},
      {{"CONEFULL", "--format=csv", "--takeoff", "--work-width=inf"},
       "--work-width must not be above 1000000 mm"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse(c.args).error, c.error);
}

}  // namespace
}  // namespace roof
