/*
 * Builds the help text and the line of shape names by appending to a string the caller owns, so
 * writing them out and handling a failed write stay with the caller. The usage line and the fixed
 * prose come first; then each shape in the shape table is laid out as a list of its columns in
 * three groups: typed values, fixed values, results. The lists are read from the Column records,
 * so a shape added to that table appears in both outputs without a change here.
 */
#include "roofcalc/help_text.h"

#include "calc/shape_table.h"

namespace roof {
namespace {

// The last paragraph introduces the lists that append_shape adds, so it must stay at the end.
// Defaults such as the length step of 10 are written out by hand here and have to be changed
// together with TakeoffSettings.
constexpr const char* kAbout =
    "\n"
    "Computes roofs of one SHAPE, a row of values each, with the numbers and the checks of the\n"
    "shape's dialog program. The rows come from the FILEs in turn, or from the standard input\n"
    "(\"-\" names it too). A row holds the typed values in the order below, separated by commas\n"
    "or by blanks; blank lines and lines starting with # are skipped, and a first row of column\n"
    "names is allowed. Each value is read as the dialog reads its 10-column field; a longer\n"
    "one is an error, and so is every value that the dialog would ask again for.\n"
    "\n"
    "  --format report  each row's report as the program prints it (the default)\n"
    "  --format csv     a header, then a line per row: every value as the report prints it\n"
    "                   (NAME) and its full 32-bit value (NAME_value)\n"
    "  --format json    an object per row, a line each (JSON Lines), with the same content\n"
    "  --format svg     the drawing of the roof to scale, section and plan with the values'\n"
    "                   dimensions (SVG, UTF-8): of a single row to the standard output\n"
    "  --out DIR        with --format svg: a drawing a row into the folder DIR (made if\n"
    "                   missing), named by the row's line, 12.svg; with several inputs by the\n"
    "                   input's number and the line, 2-12.svg; needed for more than one row\n"
    "  --takeoff        with --format csv or json: the panel takeoff after each row's values:\n"
    "                   for each run of panels its count, length (mm), material (m2) and\n"
    "                   waste (%), then the trims' lengths (m): eaves, ridge, verge\n"
    "  --work-width MM  with --takeoff: the panels' work width (default the program's W)\n"
    "  --allowance-eaves MM, --allowance-ridge MM\n"
    "                   with --takeoff: added to each panel's length (default 0)\n"
    "  --length-step MM with --takeoff: a panel's length is rounded up to it (default 10)\n"
    "  --help           this text\n"
    "\n"
    "A row that fails gives an error in place of its results, naming the input (by number),\n"
    "line, column and reason (with --format report or svg on the standard error stream);\n"
    "the other rows go on. Exit status: 0 when every row was computed, 1 when a row failed,\n"
    "2 for a usage error, an input that cannot be read or a drawing that cannot be written.\n"
    "\n"
    "The shapes: the typed values of a row in their order (each above 0), the fixed values and\n"
    "the results.\n";

void append_padded(std::string& out, std::string_view text, std::size_t width) {
  out.append(text);
  // The widths are unsigned: without this test a text longer than its field would make the
  // difference wrap round to a huge count. Such a text is kept whole and pushes the rest of the
  // line right.
  if (text.size() < width) out.append(width - text.size(), ' ');
}

// The fields put the symbol at byte 14, the unit at 20 and the meaning at 25, as long as none
// overruns. A number of 0 means none and leaves its three blanks, which keeps the symbols aligned.
void append_column(std::string& out, const char* label, int number, const Column& c) {
  append_padded(out, label, 11);
  append_padded(out, number > 0 ? std::to_string(number) : "", 3);
  append_padded(out, c.symbol, 6);
  append_padded(out, c.unit, 5);
  out.append(c.meaning).append("\n");
}

void append_shape(std::string& out, const Shape& shape) {
  out.append("\n");
  append_padded(out, shape.name, 10);
  out.append(shape.meaning).append("\n");
  int number = 0;
  const char* label = "  values:";
  for (const Column& c : shape.columns) {
    // The number rises for typed columns only, so it gives the value's place in an input row even
    // where other columns stand between them.
    if (c.kind != Column::Kind::input) continue;
    append_column(out, label, ++number, c);
    // Only the first line of a group carries the label, and a group without columns prints none.
    label = "";
  }
  // One pass for each kind puts the fixed values ahead of the results, whatever their order in the
  // table.
  for (Column::Kind kind : {Column::Kind::fixed, Column::Kind::result}) {
    label = kind == Column::Kind::fixed ? "  fixed:" : "  results:";
    for (const Column& c : shape.columns) {
      if (c.kind != kind) continue;
      append_column(out, label, 0, c);
      label = "";
    }
  }
}

}  // namespace

void append_help(std::string& out) {
  out.append(kUsage).append(kAbout);
  for (const Shape* shape : all_shapes()) append_shape(out, *shape);
}

void append_shape_names(std::string& out) {
  out.append("Shapes:");
  for (const Shape* shape : all_shapes()) out.append(" ").append(shape->name);
  out.append("\n");
}

}  // namespace roof
