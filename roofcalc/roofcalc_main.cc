// ROOFCALC: the eight roof calculations without the dialog, a row of values each, for scripts and
// spreadsheets.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "calc/row_fault.h"
#include "calc/run_rows.h"
#include "platform/console.h"
#include "roofcalc/drawing_output.h"
#include "roofcalc/help_text.h"
#include "roofcalc/options.h"

namespace {

using namespace roof;

constexpr int kUsageOrInputError = 2;

void write_error(const std::string& text) {
  platform::error_write("ROOFCALC: " + text + "\n");
}

// Runs the rows of one input; false when it cannot be opened or read to its end.
bool run_input(const std::string& name, int file, RowOutput& out, long& failed) {
  bool standard_input = name == "-";
  std::FILE* f = standard_input ? stdin : std::fopen(name.c_str(), "rb");
  if (f == nullptr) {
    write_error("cannot open " + name + ": " + std::strerror(errno));
    return false;
  }
  LineReader reader{f};
  failed += run_rows(reader, file, out);
  bool read = !reader.failed;
  if (!read) write_error("cannot read " + (standard_input ? "the standard input" : name));
  if (!standard_input) std::fclose(f);
  return read;
}

}  // namespace

int main(int argc, char** argv) {
  // The console's encoding, as for every program of the suite; but as a filter ROOFCALC ends
  // when the reader of its output has gone, as filters do.
  platform::init_process();
  platform::end_when_output_reader_leaves();
  Options options = parse_options(argc, argv);
  std::string text;
  if (options.help) {
    append_help(text);
    platform::console_write(text);
    return platform::console_flush() ? 0 : kUsageOrInputError;
  }
  if (!options.error.empty()) {
    text = "ROOFCALC: " + options.error + "\n" + kUsage;
    append_shape_names(text);
    text.append("ROOFCALC --help tells more.\n");
    platform::error_write(text);
    return kUsageOrInputError;
  }
  set_program_name("ROOFCALC");
  catch_failures_per_row();
  if (options.files.empty()) options.files.emplace_back("-");
  RowOutput out(*options.shape, options.format);
  if (options.takeoff) out.takeoff = options.takeoff_settings;
  DrawingOutput drawings{
      *options.shape, options.out_folder, options.files.size() > 1, "", false, ""};
  if (options.format == Format::svg) {
    if (!drawings.folder.empty() && !open_drawing_folder(drawings)) {
      write_error(drawings.error);
      return kUsageOrInputError;
    }
    out.drawing = [&](RowPlace place, const Real* columns) {
      return write_drawing(drawings, place, columns);
    };
  }
  write_start(out);
  flush_row_output(out);
  long failed = 0;
  bool inputs_read = true;
  for (std::size_t i = 0; i < options.files.size(); ++i)
    inputs_read &= run_input(options.files[i], static_cast<int>(i + 1), out, failed);
  if (!drawings.error.empty()) {
    write_error(drawings.error);
    return kUsageOrInputError;
  }
  if (!platform::console_flush() || !finish_drawings(drawings)) {
    write_error("cannot write the standard output");
    return kUsageOrInputError;
  }
  if (!inputs_read) return kUsageOrInputError;
  return failed > 0 ? 1 : 0;
}
