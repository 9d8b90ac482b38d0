// The printer stream: where the bytes of a printed report go. The setting ROOF_PRINTER names a
// path (a device or a file, opened for appending) or "|command" (a command line of the system's
// command interpreter that receives the bytes on its standard input); unset, it is the system's
// printer: on POSIX the print spooler, through the suite's report filter, on Windows the print
// spooler's printer that PRINTER names or the default one, drawn on through GDI
// (platform/gdi_printer.h); the device PRN is ROOF_PRINTER=PRN. ROOF_PRINTER_ENCODING decides
// whether the printer receives the report in Shift JIS or in UTF-8 (platform/encoding.h); a
// printer that is drawn on takes characters, not bytes.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/encoding.h"

namespace platform {

// The POSIX binding used when ROOF_PRINTER is unset: the suite's report filter, the file of this
// name in the folder of the running program, started with --print. It lays each report out as a PDF
// page and hands it to the spooler (lp -s, without the job-number message, which would land on the
// console between the report and the end pause). It is started directly, not through a shell, so
// no setting changes which file runs.
inline constexpr const char* kReportFilter = "ROOFPDF";

// An open printer stream. For a "|command" binding: the command's process, and the pipe's read end
// kept open here too, so that the bytes the command left unread can be counted when it has ended.
// On Windows `fd`, `reader` and `unread` hold the handles of the same things.
struct PrinterStream {
  int fd = -1;
  pid_t reader = -1;
  Encoding encoding = Encoding::sjis;  // what the printer receives; the writes are Shift JIS
  ShiftJisToUtf8 converter;            // holds a character split between two writes
  int unread = -1;
  bool reader_ended = false;
  int reader_status = 0;  // the command's wait status, once it has ended
  // A printer that takes whole pages (Windows' spooler): its device context and name, and the
  // report's bytes, kept until the close lays them out, so that nothing is half printed.
  void* pages = nullptr;
  std::string pages_name;
  std::string held;
  std::string failure;  // why the open or the close failed, when the system says more than errno
};

// Returned instead of an errno value when the printer command ended in failure.
inline constexpr int kPrinterCommandFailed = -1;

// Opens the binding of ROOF_PRINTER (a failed open is tried once more). Returns 0 or the errno
// value of the failure, having said why on the error stream where the system tells more.
int open_printer(PrinterStream& printer);

// Writes all bytes (Shift JIS, converted for a UTF-8 printer); a failed write is tried once more.
// Returns 0 or the errno value of the second failure. A write to a command that has ended fails
// with EPIPE: no one can read it any more. The stream's state is left unchanged, so nothing is
// dropped without a report.
int write_printer(PrinterStream& printer, std::string_view bytes);

// Writes out a character still held back, closes the stream and, for a command, waits for it.
// Returns 0, an errno value (EPIPE when the command ended without reading every byte), or
// kPrinterCommandFailed when the command ended with a non-zero status or by a signal. A failure
// that the system tells more of is said on the error stream first.
int close_printer(PrinterStream& printer);

}  // namespace platform
