/*
 * Turns edit lists into records, sends them to the console or printer, reads typed fields and ends
 * the program on a failure. Output runs from write_records through RecordBuilder and write_piece
 * to emit, and the channel's line_open and no_advance flags carry the line state from one record
 * to the next. Reads use the same console flags to decide whether a line end is due first. Failure
 * reports meet in fail, which hands them to the hook or writes them, closes the channels and
 * exits.
 */
#include "frame/record_format.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "frame/fixed_field.h"
#include "frame/input_field.h"
#include "platform/console.h"
#include "platform/printer_stream.h"

namespace roof {
namespace {

constexpr std::size_t kRecordBuffer = 132;   // bytes of a record written in one piece
constexpr std::size_t kTextRoom = 79;        // bytes of text in a text record
constexpr std::size_t kInputLine = 132 - 2;  // a typed line without its CR LF
constexpr char kEndOfFileMark = 0x1A;        // Ctrl-Z

Channel console{false};
Channel printer{true};
platform::PrinterStream printer_stream;
bool printer_created = false;
// Only the pointer is kept, so the string must live as long as reports can be made.
const char* program_name = "";
FailureHook failure_hook = nullptr;

// Collected channels are served first and never reach a stream. A printer error is reported here
// at once, while console failures are looked for when the console is flushed.
void emit(Channel& channel, int statement, std::string_view bytes) {
  if (channel.collected != nullptr) {
    channel.collected->append(bytes);
    return;
  }
  if (!channel.is_printer) {
    platform::console_write(bytes);
    return;
  }
  int error = platform::write_printer(printer_stream, bytes);
  if (error != 0) report_write_failure(statement, "PRN", error);
}

// The line advance that carriage control c writes before its record.
std::string_view advance(const Channel& channel, char c) {
  // The result depends on line_open: '0' gives two line ends after an open line but one otherwise,
  // and a blank gives one or none.
  switch (c) {
    case '0':
      return channel.line_open ? "\r\n\r\n" : "\r\n";
    case '1':
      return "\r\n\f\b \r";
    case '+':
      return "\r";
    default:
      return channel.line_open ? "\r\n" : "";
  }
}

// Writes one piece of a record: the first piece with its line advance (or, after '\', with its
// carriage control as text), a later piece of a long record as text only.
void write_piece(Channel& channel, int statement, std::string_view piece, bool first) {
  std::string bytes;
  if (!first) {
    bytes = piece;
  } else if (channel.no_advance) {
    bytes = piece;
  } else {
    // Reads piece[0], so a first piece must not be empty; RecordBuilder::end sees to that by
    // supplying a blank.
    bytes = advance(channel, piece[0]);
    bytes.append(piece.substr(1));
  }
  emit(channel, statement, bytes);
  if (first) channel.line_open = true, channel.no_advance = false;
}

// Collects the bytes of one record and writes it in pieces of at most one buffer.
struct RecordBuilder {
  Channel& channel;
  int statement;
  std::string buffer;
  bool first_piece = true;
  // Blanks are held back until more bytes follow, so those at the end of a record are dropped.
  int pending_blanks = 0;

  void append(std::string_view bytes) {
    std::string blanks(static_cast<std::size_t>(pending_blanks), ' ');
    pending_blanks = 0;
    put(blanks);
    put(bytes);
  }
  void put(std::string_view bytes) {
    for (char c : bytes) {
      // Flushing only when a further byte arrives keeps a record of exactly 132 bytes in one
      // piece; the 133rd byte starts a second.
      if (buffer.size() == kRecordBuffer) flush_piece();
      buffer.push_back(c);
    }
  }
  void flush_piece() {
    write_piece(channel, statement, buffer, first_piece);
    first_piece = false;
    buffer.clear();
  }
  // Ends the record; an empty one is written as the carriage control " " alone.
  void end() {
    if (first_piece && buffer.empty()) buffer.push_back(' ');
    if (!buffer.empty()) flush_piece();
    buffer.clear();
    first_piece = true;
    pending_blanks = 0;
  }
};

// Reads the typed line of a field: flushes the console first; end of input and read failures end
// the program.
std::string read_typed_line(int statement) {
  // After a record that ended with '\' no line end is written, so the typing follows the prompt on
  // its line.
  if (console.line_open && !console.no_advance) platform::console_write("\r\n");
  console.no_advance = false;
  if (!platform::console_flush()) report_write_failure(statement, "CON", EPIPE);
  std::string line;
  platform::LineRead got = platform::console_read_line(line, kInputLine);
  if (got == platform::LineRead::failed) report_read_failure(statement, "F6500");
  if (got == platform::LineRead::end_of_input || (!line.empty() && line.back() == kEndOfFileMark))
    report_read_failure(statement, "F6501");
  return line;
}

// Joins the pieces of a failure report after its location prefix.
std::string report(int statement, std::initializer_list<std::string_view> pieces) {
  std::string text = "\r\n";
  text.append(program_name);
  text.append("(");
  text.append(std::to_string(statement));
  text.append(") : run-time error ");
  for (std::string_view piece : pieces) text.append(piece);
  return text;
}

[[noreturn]] void fail(int statement, const std::string& report, int status) {
  // A hook that throws leaves from here, so nothing is written or closed by this function.
  if (failure_hook != nullptr) failure_hook({statement, status, report});
  platform::error_write(report);
  // The result is dropped: a printer error while closing does not start a second report. The
  // closing has to be explicit because std::_Exit runs no destructors.
  close_channels();
  platform::console_flush();
  std::_Exit(status);
}

}  // namespace

Channel& console_channel() {
  return console;
}

Channel& open_printer_channel(int statement) {
  if (!printer_created) {
    int error = platform::open_printer(printer_stream);
    if (error != 0) report_write_failure(statement, "PRN", error);
    // Set only after a successful open, so close_channels does not close a stream that failed to
    // open.
    printer_created = true;
  }
  return printer;
}

void write_records(Channel& channel, int statement, std::initializer_list<EditItem> items) {
  RecordBuilder record{channel, statement, {}};
  bool stay_on_line = false;
  for (const EditItem& item : items) {
    switch (item.kind) {
      case EditItem::Kind::literal:
        record.append(item.text);
        break;
      case EditItem::Kind::blanks:
        record.pending_blanks += item.width;
        break;
      case EditItem::Kind::fixed: {
        std::string field;
        append_fixed(field, item.value, item.width, item.decimals);
        record.append(field);
        break;
      }
      case EditItem::Kind::record_break:
        record.end();
        break;
      case EditItem::Kind::no_advance:
        stay_on_line = true;
        break;
    }
  }
  // Runs after a final '/' too, so a list ending in a record break writes one more record, holding
  // just a blank.
  record.end();
  // Has to follow record.end(), because writing a first piece clears no_advance.
  if (stay_on_line) channel.no_advance = true;
}

void write_text_record(std::initializer_list<std::string_view> items) {
  std::string record = " ";
  std::size_t room = kTextRoom;
  for (std::string_view item : items) {
    // An item that fills the room is written out here, so room stays at least 1. An item of 100
    // bytes gives a record of 79 and leaves 21 for the next.
    while (item.size() >= room) {
      record.append(item.substr(0, room));
      write_piece(console, 0, record, true);
      item.remove_prefix(room);
      record.assign(1, ' ');
      room = kTextRoom;
    }
    record.append(item);
    room -= item.size();
  }
  write_piece(console, 0, record, true);
}

Real read_real_field(int statement) {
  std::string line = read_typed_line(statement);
  char kept[32];
  RealField field = convert_real(kept_field_bytes(line, 10, kept));
  if (field.failure != nullptr) report_read_failure(statement, field.failure);
  // The typed line end has moved the console to a new line, so the next record needs no advance.
  console.line_open = false;
  // Floating-point flags raised by the conversion would otherwise be charged to the next stored
  // step.
  clear_faults();
  return Real{field.value};
}

int read_integer_field(int statement) {
  std::string line = read_typed_line(statement);
  char kept[32];
  IntegerField field = convert_integer(kept_field_bytes(line, 4, kept));
  if (field.failure != nullptr) report_read_failure(statement, field.failure);
  console.line_open = false;
  clear_faults();
  return field.value;
}

void end_open_line() {
  // As line_open stays set, a following record with a blank control writes another CR LF, which
  // shows as an empty line.
  if (console.line_open) platform::console_write("\r\n");
}

int close_channels() {
  if (console.line_open) platform::console_write("\r\n");
  console.line_open = false;
  if (!printer_created) return 0;
  // Cleared before the stream is used, so a second call, as when end_program reports a printer
  // error through fail, does not close it again.
  printer_created = false;
  int written = printer.line_open ? platform::write_printer(printer_stream, "\r\n") : 0;
  printer.line_open = false;
  int closed = platform::close_printer(printer_stream);
  // The stream is closed even after a failed last write, and the write's error takes precedence.
  return written != 0 ? written : closed;
}

void set_program_name(const char* name) {
  program_name = name;
}

FailureHook set_failure_hook(FailureHook hook) {
  FailureHook previous = failure_hook;
  failure_hook = hook;
  return previous;
}

void report_read_failure(int statement, const char* code) {
  fail(statement, report(statement, {code, ": READ(CON)\r\n\r\n"}), 1);
}

void report_write_failure(int statement, const char* device, int error) {
  // Errors of permission, locking or a read-only file system give F6421; others, such as the EPIPE
  // passed for the console, give F6422.
  bool denied = error == EACCES || error == EPERM || error == ENOLCK || error == EROFS;
  fail(statement, report(statement, {denied ? "F6421" : "F6422", ": WRITE(", device, ")\r\n\r\n"}),
       1);
}

void report_function_error(int statement, const char* function, FunctionError kind) {
  static const char* const kText[] = {"", ": DOMAIN error", ": SING error", ": OVERFLOW error",
                                      "", ": TLOSS error"};
  // The enum value is both the index into kText and the last digit of the code: total_loss is 5,
  // giving M6205 and ": TLOSS error". The empty entries keep the positions aligned.
  int t = static_cast<int>(kind);
  std::string code = "M620" + std::to_string(t);
  fail(statement, report(statement, {code, ": MATH\r\n- ", function, kText[t], "\r\n"}), 1);
}

void report_arithmetic_fault(int statement, ArithmeticFault fault) {
  const char* code = fault == ArithmeticFault::invalid          ? "M6101"
                     : fault == ArithmeticFault::divide_by_zero ? "M6103"
                                                                : "M6104";
  const char* text = fault == ArithmeticFault::invalid          ? "invalid"
                     : fault == ArithmeticFault::divide_by_zero ? "divide by 0"
                                                                : "overflow";
  // The exit status is built from the enum value, so overflow (4) ends with 132; renumbering the
  // enum would change it.
  fail(statement, report(statement, {code, ": MATH\r\n- floating-point error: ", text, "\r\n"}),
       128 + static_cast<int>(fault));
}

void end_program(int statement, int status) {
  // The printer is closed before the console is flushed, so that its line end and any failure come
  // out while a report can still replace the requested status.
  int printer_error = close_channels();
  if (printer_error != 0) report_write_failure(statement, "PRN", printer_error);
  if (!platform::console_flush()) report_write_failure(statement, "CON", EPIPE);
  std::_Exit(status);
}

}  // namespace roof
