/*
 * Delivers the drawings in one of two ways, chosen by whether `folder` is empty. With a folder,
 * open_drawing_folder makes it first and write_drawing then writes a file per row. Without one,
 * write_drawing keeps the only drawing in `held` until finish_drawings sends it out.
 */
#include "roofcalc/drawing_output.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "draw/roof_svg.h"

namespace roof {

bool open_drawing_folder(DrawingOutput& out) {
  std::error_code e;
  std::filesystem::create_directories(out.folder, e);
  // create_directories also returns false for a folder that already exists, so its result is
  // ignored and the error code and is_directory decide.
  if (!e && std::filesystem::is_directory(out.folder, e)) return true;
  out.error = "cannot make the folder " + out.folder + (e ? ": " + e.message() : "");
  return false;
}

bool write_drawing(DrawingOutput& out, RowPlace place, const Real* columns) {
  if (out.folder.empty()) {
    if (out.have_row) {
      out.error = "several rows: name a folder for their drawings with --out DIR";
      return false;
    }
    out.have_row = true;
    out.held = roof_svg(out.shape, columns);
    return true;
  }
  std::string name = std::to_string(place.line) + ".svg";
  if (out.numbered_inputs) name = std::to_string(place.file) + "-" + name;
  std::filesystem::path path = std::filesystem::path(out.folder) / name;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << roof_svg(out.shape, columns);
  // Closing flushes the buffer, so a write that fails only then still shows in the stream state
  // tested next.
  file.close();
  if (file) return true;
  out.error = "cannot write " + path.string();
  return false;
}

bool finish_drawings(DrawingOutput& out) {
  // The drawing is UTF-8 whatever the console's encoding: its bytes go out unconverted.
  if (out.held.empty()) return true;
  bool written = std::fwrite(out.held.data(), 1, out.held.size(), stdout) == out.held.size();
  return std::fflush(stdout) == 0 && written;
}

}  // namespace roof
