// The operating system's side of the printer stream, one file for each platform
// (printer_stream-posix.cc, printer_stream-win32.cc); platform/printer_stream.cc builds the
// stream's retries and its encoding on them.
#pragma once

#include <string_view>

#include "platform/printer_stream.h"

namespace platform {

// Opens the binding of ROOF_PRINTER once. Returns 0 or the errno value of the failure.
int try_open(PrinterStream& printer);

// Writes some of `bytes` as they are and takes them off its front. Returns 0 or the errno value
// of a failed write.
int write_some(PrinterStream& printer, std::string_view& bytes);

// Closes the stream and, for a command, waits for it; `err` is a failure met before. Returns the
// first failure, as close_printer does.
int close_stream(PrinterStream& printer, int err);

}  // namespace platform
