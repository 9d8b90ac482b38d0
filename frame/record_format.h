// The record formatter: every line a calculation program shows or prints, every value it reads,
// and the failure report that ends a program. Output is made of records; the first byte of each is
// its carriage control, which decides the line ends written before it.
//
// Statement numbers, shown in failure reports, name the failing statement of a program:
//   1nn  the dialog, nn its step;      2nn  the computation, nn its step;
//   3nn  the report routine: 301 print question, 302 destination and pause, 31n edit list n;
//   4nn  the end: 401 end pause, 402 stop line and program end.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "frame/real.h"

namespace roof {

// An output channel and its line state. The console channel exists for the whole run, the printer
// channel once the printer is chosen. A channel of the caller's own with `collected` set keeps the
// bytes of its records in that string, exactly as the printer would receive them, and never fails;
// close_channels does not know it (a caller that wants the closing line end adds CR LF itself
// while line_open is set).
struct Channel {
  bool is_printer = false;
  bool line_open = false;   // a record has been written and its line not yet ended by a read
  bool no_advance = false;  // the last record ended with '\': the next one starts on its line
  std::string* collected = nullptr;  // set: the bytes go here instead of to a stream
};

Channel& console_channel();

// Creates the printer channel on the printer stream; ends the program with the write failure
// report at `statement` if the stream cannot be opened.
Channel& open_printer_channel(int statement);

// One item of an output edit list: a literal, nX, Fw.d, '/' or a final '\'.
struct EditItem {
  enum class Kind { literal, blanks, fixed, record_break, no_advance };
  Kind kind;
  std::string_view text;
  int width = 0, decimals = 0;
  float value = 0;

  EditItem(const char* literal)
      : kind(Kind::literal), text(literal) {}  // NOLINT: reads as the list
  EditItem(Kind k, int w, int d, float v) : kind(k), width(w), decimals(d), value(v) {}
};

inline EditItem X(int n) {
  return {EditItem::Kind::blanks, n, 0, 0};
}
inline EditItem F(int w, int d, Real x) {
  return {EditItem::Kind::fixed, w, d, x.value};
}
inline const EditItem kRecordBreak{EditItem::Kind::record_break, 0, 0, 0};  // '/'
inline const EditItem kStayOnLine{EditItem::Kind::no_advance, 0, 0, 0};     // final '\'

// Builds the records of the edit list and writes them to the channel.
void write_records(Channel& channel, int statement, std::initializer_list<EditItem> items);

// Writes one text record on the console channel: " " and the items one after the other (79 bytes
// of room; an item that does not fit is split into a further text record).
void write_text_record(std::initializer_list<std::string_view> items);

// Reads one typed line and converts its field; a bad field, end of input or an unreadable
// standard input ends the program with the failure report at `statement`.
Real read_real_field(int statement);
int read_integer_field(int statement);

// Writes CR LF on the console if its line is open; the line stays counted as open.
void end_open_line();

// At every program end: CR LF to each channel whose line is open, then the printer stream is
// closed. Returns 0, or the printer stream's failure (an errno value or
// platform::kPrinterCommandFailed) in its last write or on closing.
int close_channels();

// The program's name, written first in its failure reports. Set once at start.
void set_program_name(const char* name);

enum class FunctionError { domain = 1, singularity = 2, overflow = 3, total_loss = 5 };
enum class ArithmeticFault { invalid = 1, divide_by_zero = 3, overflow = 4 };

// A failure report on its way to ending the program.
struct FailureReport {
  int statement;          // the failing statement
  int exit_status;        // the status the program ends with
  std::string_view text;  // the report as it goes to the standard error stream; gone once the
                          // hook has thrown, so an exception keeps a copy
};

// A caller's own handling of failures, for a program that goes on after one (one computation of
// many). The hook receives every failure report in place of the standard error stream and the
// program end, and must not return: it throws, and the caller catches the exception where the
// failed work began. Should it return all the same, the program ends as without a hook.
using FailureHook = void (*)(const FailureReport& report);

// Installs `hook` (nullptr: none, the program ends at a failure) and returns the one it replaces.
FailureHook set_failure_hook(FailureHook hook);

// The failure reports: each writes its report to the standard error stream and ends the program
// through close_channels with the report's exit status; with a failure hook installed, each hands
// its report to the hook instead.
[[noreturn]] void report_read_failure(int statement, const char* code);
[[noreturn]] void report_write_failure(int statement, const char* device, int error);
[[noreturn]] void report_function_error(int statement, const char* function, FunctionError kind);
[[noreturn]] void report_arithmetic_fault(int statement, ArithmeticFault fault);

// Ends the program with `status` through close_channels (a failure to close the printer stream is
// reported instead).
[[noreturn]] void end_program(int statement, int status);

}  // namespace roof
