/*
 * Turns the argument list into an Options value in one pass from left to right, then checks which
 * options were combined. Errors are not printed or thrown but left as text in the error member;
 * the helpers return false once they have set it. The combination checks wait for the end of the
 * pass because options may come in any order. A caller looks at help first and error second, and
 * may use the shape pointer only when neither is set.
 */
#include "roofcalc/options.h"

#include <charconv>
#include <string_view>

#include "calc/shape_table.h"

namespace roof {
namespace {

// A length in mm of a takeoff setting: a plain decimal number, all of the text.
bool read_millimetres(std::string_view text, double& mm) {
  const char* end = text.data() + text.size();
  std::from_chars_result r = std::from_chars(text.data(), end, mm);
  // The number has to use up the whole text: "4x" reads as 4 but stops before the x and is
  // refused. "inf" passes here and is left to the range check in read_setting.
  return r.ec == std::errc() && r.ptr == end;
}

// The takeoff setting that `option` names, or nullptr.
double* takeoff_setting(std::string_view option, Options& o) {
  TakeoffSettings& s = o.takeoff_settings;
  if (option == "--allowance-eaves") return &s.allowance_eaves_mm;
  if (option == "--allowance-ridge") return &s.allowance_ridge_mm;
  if (option == "--length-step") return &s.length_step_mm;
  // The work width also ends here, since its field is an optional and not a plain double.
  // read_setting must therefore deal with it before it dereferences the result.
  return nullptr;
}

// Reads the value of the takeoff setting `option`, from "--option=MM" or the next argument; a
// usage error when it is missing, not a number, or out of range.
bool read_setting(std::string_view option, std::string_view arg, int argc, const char* const* argv,
                  int& i, Options& o) {
  std::string_view text;
  // Only the "=" form is longer than the option's name, as setting_named has checked; the 1 skips
  // the sign. "--work-width=" gives an empty text, which then fails as a number.
  if (arg.size() > option.size()) {
    text = arg.substr(option.size() + 1);
  } else if (i + 1 < argc) {
    // Moving the caller's index on uses up the value, so the main loop does not take it for a
    // shape or a file. A value such as "-1" is taken too and judged by its range.
    text = argv[++i];
  } else {
    return o.error = std::string(option) + " needs a length in mm", false;
  }
  double mm = 0;
  if (!read_millimetres(text, mm))
    return o.error =
               std::string(option) + " needs a length in mm, not \"" + std::string(text) + "\"",
           false;
  // The width and the step must be above 0, while an allowance may be 0.
  bool positive = option == "--work-width" || option == "--length-step";
  if (std::string_view fault = takeoff_setting_fault(mm, positive); !fault.empty())
    return o.error = std::string(option) + std::string(fault), false;
  if (option == "--work-width") {
    o.takeoff_settings.work_width_mm = mm;
  } else {
    *takeoff_setting(option, o) = mm;
  }
  return true;
}

// The takeoff setting that `arg` gives, "--work-width" for "--work-width" or "--work-width=455",
// or empty.
std::string_view setting_named(std::string_view arg) {
  for (std::string_view option :
       {"--work-width", "--allowance-eaves", "--allowance-ridge", "--length-step"}) {
    // The size test has to come before the index. Asking for "=" right after the name keeps a
    // longer word such as "--work-widths" from matching.
    if (arg == option ||
        (arg.starts_with(option) && arg.size() > option.size() && arg[option.size()] == '='))
      return option;
  }
  return {};
}

}  // namespace

Options parse_options(int argc, const char* const* argv) {
  Options o;
  bool options_end = false, have_shape = false, have_setting = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (!options_end && (arg == "--help" || arg == "-h")) {
      o.help = true;
    } else if (!options_end && arg == "--") {
      // From here on arguments can only be the shape, if none came yet, or files, so a file may be
      // called "--format".
      options_end = true;
    } else if (!options_end && (arg == "--format" || arg.starts_with("--format="))) {
      std::string_view name;
      if (arg == "--format") {
        if (i + 1 == argc) return o.error = "--format needs report, csv, json or svg", o;
        name = argv[++i];
      } else {
        name = arg.substr(9);
      }
      if (!format_named(name, o.format))
        return o.error = "unknown format \"" + std::string(name) + "\": report, csv, json or svg",
               o;
    } else if (!options_end && (arg == "--out" || arg.starts_with("--out="))) {
      if (arg == "--out" && i + 1 == argc) return o.error = "--out needs a folder", o;
      o.out_folder = arg == "--out" ? argv[++i] : arg.substr(6);
      // An empty folder means the standard output later on, so it cannot be accepted as a name.
      if (o.out_folder.empty()) return o.error = "--out needs a folder", o;
    } else if (!options_end && arg == "--takeoff") {
      o.takeoff = true;
    } else if (std::string_view option = setting_named(arg); !options_end && !option.empty()) {
      if (!read_setting(option, arg, argc, argv, i, o)) return o;
      have_setting = true;
    } else if (!options_end && arg.size() > 1 && arg[0] == '-') {
      return o.error = "unknown option \"" + std::string(arg) + "\"", o;
    } else if (!have_shape) {
      // Set even for an unknown name, so the next argument counts as a file and not as another
      // shape.
      have_shape = true;
      o.shape = find_shape(arg);
      // The pass goes on after this error, so a later --help still wins.
      if (o.shape == nullptr) o.error = "unknown shape \"" + std::string(arg) + "\"";
    } else {
      o.files.emplace_back(arg);
    }
  }
  if (!o.help && o.error.empty() && !have_shape) o.error = "no shape named";
  if (!o.help && o.error.empty() && !o.out_folder.empty() && o.format != Format::svg)
    o.error = "--out is for --format svg";
  // The flag is needed because a setting typed with its default value, such as a step of 10, looks
  // the same as one left alone.
  if (!o.help && o.error.empty() && have_setting && !o.takeoff)
    o.error = "the takeoff settings are for --takeoff";
  if (!o.help && o.error.empty() && o.takeoff && o.format != Format::csv &&
      o.format != Format::json)
    o.error = "--takeoff is for --format csv or json";
  return o;
}

}  // namespace roof
