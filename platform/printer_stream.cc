#include "platform/printer_stream.h"

#include "platform/console.h"
#include "platform/printer_stream_os.h"

namespace platform {
namespace {

// Writes all bytes as they are; a failed write is tried once more.
int write_all(PrinterStream& printer, std::string_view bytes) {
  bool failed_once = false;
  while (!bytes.empty()) {
    int err = write_some(printer, bytes);
    if (err == 0) continue;
    if (failed_once) return err;
    failed_once = true;
  }
  return 0;
}

// Says why the binding failed, on a line of its own before the failure report, as the report
// filter of POSIX says it.
int said(PrinterStream& printer, int err) {
  if (err != 0 && !printer.failure.empty()) error_write(printer.failure + "\r\n");
  printer.failure.clear();
  return err;
}

}  // namespace

int open_printer(PrinterStream& printer) {
  printer.encoding = printer_encoding();
  int err = try_open(printer);
  if (err != 0) err = try_open(printer);
  return said(printer, err);
}

int write_printer(PrinterStream& printer, std::string_view bytes) {
  if (printer.encoding == Encoding::sjis) return write_all(printer, bytes);
  std::string utf8;
  printer.converter.convert(bytes, utf8);
  return write_all(printer, utf8);
}

int close_printer(PrinterStream& printer) {
  int err = 0;
  if (printer.fd >= 0 && printer.encoding == Encoding::utf8) {
    std::string rest;
    printer.converter.finish(rest);
    err = write_all(printer, rest);
  }
  err = close_stream(printer, err);
  return said(printer, err);
}

}  // namespace platform
