/*
 * Turns the arguments into Options in one pass from left to right. The first argument that is not
 * an option names the shape, later ones are input files, and options may stand between them. A bad
 * option ends the pass at once, while an unknown shape only records its error, so a --help after
 * it is still seen. Checks that need the whole line follow the loop.
 */
#include "roofcalc/options.h"

#include <string_view>

#include "calc/shape_table.h"

namespace roof {
namespace {

bool read_format(std::string_view name, Format& format) {
  // The comma operator assigns the format and then yields true. An unknown name leaves `format` as
  // it was.
  if (name == "report") return format = Format::report, true;
  if (name == "csv") return format = Format::csv, true;
  if (name == "json") return format = Format::json, true;
  if (name == "svg") return format = Format::svg, true;
  return false;
}

}  // namespace

Options parse_options(int argc, const char* const* argv) {
  Options o;
  bool options_end = false, have_shape = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (!options_end && (arg == "--help" || arg == "-h")) {
      o.help = true;
    } else if (!options_end && arg == "--") {
      options_end = true;
    } else if (!options_end && (arg == "--format" || arg.starts_with("--format="))) {
      std::string_view name;
      if (arg == "--format") {
        if (i + 1 == argc) return o.error = "--format needs report, csv, json or svg", o;
        // The next argument is taken as the value whatever it looks like: "--format --help"
        // reports an unknown format "--help".
        name = argv[++i];
      } else {
        name = arg.substr(9);
      }
      if (!read_format(name, o.format))
        return o.error = "unknown format \"" + std::string(name) + "\": report, csv, json or svg",
               o;
    } else if (!options_end && (arg == "--out" || arg.starts_with("--out="))) {
      if (arg == "--out" && i + 1 == argc) return o.error = "--out needs a folder", o;
      o.out_folder = arg == "--out" ? argv[++i] : arg.substr(6);
      if (o.out_folder.empty()) return o.error = "--out needs a folder", o;
    } else if (!options_end && arg.size() > 1 && arg[0] == '-') {
      return o.error = "unknown option \"" + std::string(arg) + "\"", o;
    } else if (!have_shape) {
      have_shape = true;
      o.shape = find_shape(arg);
      if (o.shape == nullptr) o.error = "unknown shape \"" + std::string(arg) + "\"";
    } else {
      o.files.emplace_back(arg);
    }
  }
  if (!o.help && o.error.empty() && !have_shape) o.error = "no shape named";
  // Tested after the loop because --out may come before --format svg.
  if (!o.help && o.error.empty() && !o.out_folder.empty() && o.format != Format::svg)
    o.error = "--out is for --format svg";
  return o;
}

}  // namespace roof
