// ROOFPDF: printer bytes of reports in, a PDF of A4 pages out, one page per report.
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "pdf_filter/east_asian_width.h"
#include "pdf_filter/pdf_pages.h"
#include "pdf_filter/spooler.h"
#include "platform/encoding.h"
#include "platform/report_page.h"

namespace {

constexpr const char* kUsage =
    "usage: ROOFPDF [--print] [FILE]\n"
    "Lays out the printer bytes of reports (FILE, or the standard input) as A4 pages, one a\n"
    "report, and writes the PDF to the standard output; with --print it hands the PDF to the\n"
    "print spooler (lp -s) instead. The bytes are Shift JIS or UTF-8 as ROOF_PRINTER_ENCODING\n"
    "says, or ROOF_ENCODING, or the locale.\n";

struct Options {
  bool print = false;
  const char* file = nullptr;  // nullptr: the standard input
};

// False, with the message to show, for arguments that are not the usage.
bool read_options(int argc, char** argv, Options& options, std::string& message) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // The bare usage text doubles as a marker: main compares the message with it to choose
    // standard output and status 0. The comma expression sets the message and returns false.
    if (arg == "--help") return message = kUsage, false;
    if (arg == "--print") {
      options.print = true;
    } else if (options.file == nullptr && (arg == "-" || !arg.starts_with("-"))) {
      // "-" leaves the name null, which means standard input. A second name, or another argument
      // starting with "-", falls through to the error.
      options.file = arg == "-" ? nullptr : argv[i];
    } else {
      return message = "ROOFPDF: unexpected argument " + std::string(arg) + "\n" + kUsage, false;
    }
  }
  return true;
}

// Reads the whole input; false with errno set when it cannot be read.
bool read_input(const char* file, std::string& bytes) {
  int fd = file == nullptr ? STDIN_FILENO : open(file, O_RDONLY | O_CLOEXEC);
  // main prints errno after a false return, so nothing may change it in between.
  if (fd < 0) return false;
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    // A signal interrupted the read before any data arrived; trying again loses nothing.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  // Only a descriptor opened here is closed.
  if (fd != STDIN_FILENO) close(fd);
  return true;
}

// One write may take only part of the bytes, for example into a pipe, so the view shrinks by what
// was taken until it is empty.
bool write_output(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Returns the exit status, so callers can report and return in one expression. Status 1 means the
// work failed; main uses 2 for wrong arguments or encoding settings.
int fail(const std::string& why) {
  std::fprintf(stderr, "ROOFPDF: %s\n", why.c_str());
  return 1;
}

}  // namespace

// The PDF is built completely in memory before any byte goes out, so a failure in reading or
// rendering leaves standard output empty.
int main(int argc, char** argv) {
  Options options;
  std::string message;
  if (!read_options(argc, argv, options, message)) {
    std::fputs(message.c_str(), message == kUsage ? stdout : stderr);
    return message == kUsage ? 0 : 2;
  }
  // Must come before the layout below, which asks for the printer encoding to split the input into
  // characters.
  message = platform::select_encodings();
  if (!message.empty()) return std::fprintf(stderr, "ROOFPDF: %s\n", message.c_str()), 2;

  std::string input;
  if (!read_input(options.file, input))
    return fail(std::string(options.file ? options.file : "standard input") + ": " +
                strerror(errno));
  std::vector<platform::Sheet> sheets =
      platform::lay_out_sheets(platform::stream_characters(input, platform::printer_encoding(),
                                                           pdf_filter::east_asian_columns),
                               platform::kGrid);
  std::string pdf;
  std::string failed = pdf_filter::render_pdf(sheets, pdf);
  if (!failed.empty()) return fail(failed);
  // With --print the PDF goes to the spooler only, and standard output gets nothing.
  if (options.print) {
    failed = pdf_filter::hand_to_spooler(pdf);
    return failed.empty() ? 0 : fail(failed);
  }
  return write_output(pdf) ? 0 : fail(std::string("standard output: ") + strerror(errno));
}
