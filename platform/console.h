// Console bytes: buffered standard output, standard input read one typed line at a time, and the
// standard error stream. The programs' side is Shift JIS; on a UTF-8 console the bytes are
// converted as they cross (platform/encoding.h), on a Shift JIS console they pass unchanged.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Sets up the process for console use: chooses the console and printer encodings, and makes a
// write to a closed pipe or reader fail with an error instead of ending the process by a signal.
// Also sets the x87 precision control to 64 bits (platform/extended_precision.h).
// A bad encoding setting ends the process here with its message and exit status 2. Call once at
// program start.
void init_process();

// From now on a write to a standard output whose reader has gone ends the process at once, as a
// filter ends, instead of failing with an error: on POSIX by the signal SIGPIPE; on Windows, which
// has no such signal, with exit status 141, what a POSIX shell shows for it.
void end_when_output_reader_leaves();

// Standard output is written out whenever this many bytes are buffered.
inline constexpr std::size_t kConsoleBufferBytes = 1 << 16;

// Appends bytes to the standard output buffer. A failure is remembered for console_flush.
void console_write(std::string_view bytes);

// Writes out everything buffered so far; false if any write to standard output has failed.
bool console_flush();

enum class LineRead { line, end_of_input, failed };

// Reads one typed line from standard input, without its line end (LF, or CR LF), and never reads a
// byte past that line end, so a program started next reads the next line. Keeps the first
// `capacity` bytes of the line, in Shift JIS, in `line` and discards the rest. A last line without
// a line end still counts as a line; a read that finds no byte at all is end_of_input. `typed`, if
// given, receives the same line as it was typed (on a UTF-8 console: the UTF-8 bytes of the
// characters kept in `line`).
LineRead console_read_line(std::string& line, std::size_t capacity, std::string* typed = nullptr);

// Writes bytes straight to the standard error stream (after flushing standard output).
void error_write(std::string_view bytes);

}  // namespace platform
