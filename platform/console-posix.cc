#include "platform/console.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/encoding.h"
#include "platform/extended_precision.h"

namespace platform {
namespace {

std::string out_buffer;
bool out_failed = false;
bool out_is_terminal = false;
ShiftJisToUtf8 out_converter;

constexpr std::string_view kEraseDisplay = "\x1b[2J";
constexpr std::string_view kCursorHome = "\x1b[H";

// The suite's screen clear also puts the cursor at the top left, as its console did; today's
// terminals only erase, so a terminal is sent the cursor move too. Files and pipes get the bytes
// unchanged.
void home_after_erase(std::string& bytes) {
  for (std::size_t at = bytes.find(kEraseDisplay); at != std::string::npos;
       at = bytes.find(kEraseDisplay, at)) {
    at += kEraseDisplay.size();
    bytes.insert(at, kCursorHome);
  }
}

// Writes all bytes to fd; false on the first error other than an interruption.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A handler rather than SIG_IGN: an ignored signal stays ignored in the programs we start, a
// handler does not survive exec.
void on_broken_pipe(int) {}

// Waits until standard input has a byte or its end to give; false if it cannot be waited for.
bool wait_for_input() {
  pollfd in = {STDIN_FILENO, POLLIN, 0};
  while (poll(&in, 1, -1) < 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Reads one byte; 1 for a byte, 0 at end of input, -1 on error. A descriptor left not blocking by
// another program has no byte yet rather than none at all: that is waited for.
int read_byte(char& c) {
  for (;;) {
    ssize_t n = read(STDIN_FILENO, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && wait_for_input()) continue;
    return n < 0 ? -1 : static_cast<int>(n);
  }
}

// A regular file can be read in blocks and the offset put back just after the line end.
// Keeps at most `keep` + 1 bytes of the line (the extra one may be the CR of CR LF).
LineRead read_line_seekable(std::string& raw, bool& got_any, std::size_t keep) {
  char block[512];
  for (;;) {
    ssize_t n = read(STDIN_FILENO, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return LineRead::failed;
    if (n == 0) return got_any ? LineRead::line : LineRead::end_of_input;
    got_any = true;
    std::string_view got(block, static_cast<std::size_t>(n));
    std::size_t end = got.find('\n');
    std::string_view line_part = got.substr(0, end);
    raw.append(line_part.substr(0, keep + 1 - std::min(raw.size(), keep + 1)));
    if (end == std::string_view::npos) continue;
    off_t unread = static_cast<off_t>(got.size() - end - 1);
    if (unread > 0 && lseek(STDIN_FILENO, -unread, SEEK_CUR) < 0) return LineRead::failed;
    return LineRead::line;
  }
}

bool stdin_is_regular_file() {
  struct stat st;
  return fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode);
}

// Writes out the buffer. On a UTF-8 console it is converted first; unless `complete`, a character
// whose lead byte ends the buffer waits for the rest, which a later write brings.
void write_buffer(bool complete) {
  if (out_failed) {
    out_buffer.clear();
    return;
  }
  if (out_is_terminal) home_after_erase(out_buffer);
  if (console_encoding() == Encoding::sjis) {
    if (!out_buffer.empty()) out_failed = !write_all(STDOUT_FILENO, out_buffer);
  } else {
    std::string utf8;
    out_converter.convert(out_buffer, utf8);
    if (complete) out_converter.finish(utf8);
    if (!utf8.empty()) out_failed = !write_all(STDOUT_FILENO, utf8);
  }
  out_buffer.clear();
}

}  // namespace

void init_process() {
  use_extended_precision();
  std::string bad_setting = select_encodings();
  if (!bad_setting.empty()) {
    bad_setting += '\n';
    write_all(STDERR_FILENO, bad_setting);
    _exit(2);
  }
  out_is_terminal = isatty(STDOUT_FILENO) == 1;
  struct sigaction action = {};
  action.sa_handler = on_broken_pipe;
  sigemptyset(&action.sa_mask);
  sigaction(SIGPIPE, &action, nullptr);
}

void end_when_output_reader_leaves() {
  signal(SIGPIPE, SIG_DFL);
}

void console_write(std::string_view bytes) {
  out_buffer.append(bytes);
  if (out_buffer.size() >= kConsoleBufferBytes) write_buffer(false);
}

bool console_flush() {
  write_buffer(true);
  return !out_failed;
}

LineRead console_read_line(std::string& line, std::size_t capacity, std::string* typed) {
  bool utf8 = console_encoding() == Encoding::utf8;
  // A typed UTF-8 character takes at most four bytes for each Shift JIS byte it gives.
  std::size_t keep = utf8 ? 4 * capacity : capacity;
  std::string raw;
  bool got_any = false;
  LineRead result;
  if (stdin_is_regular_file()) {
    result = read_line_seekable(raw, got_any, keep);
  } else {
    // A pipe or terminal: one byte at a time, so nothing of the next line is taken in.
    for (;;) {
      char c;
      int n = read_byte(c);
      if (n < 0) return LineRead::failed;
      if (n == 0) {
        result = got_any ? LineRead::line : LineRead::end_of_input;
        break;
      }
      got_any = true;
      if (c == '\n') {
        result = LineRead::line;
        break;
      }
      if (raw.size() <= keep) raw.push_back(c);  // one extra byte may be the CR of CR LF
    }
  }
  if (!raw.empty() && raw.back() == '\r' && result == LineRead::line) raw.pop_back();
  keep_typed_line(raw, utf8, capacity, line);
  if (typed != nullptr) *typed = std::move(raw);
  return result;
}

void error_write(std::string_view bytes) {
  console_flush();
  if (console_encoding() == Encoding::sjis) {
    write_all(STDERR_FILENO, bytes);
    return;
  }
  write_all(STDERR_FILENO, utf8_of(bytes));
}

}  // namespace platform
