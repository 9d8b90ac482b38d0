// Console bytes: buffered standard output, standard input read one typed line at a time, and the
// standard error stream. Bytes pass unchanged.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Sets up the process for console use: a write to a closed pipe or reader fails with an error
// instead of ending the process by a signal. Call once at program start.
void init_process();

// Appends bytes to the standard output buffer. A failure is remembered for console_flush.
void console_write(std::string_view bytes);

// Writes out everything buffered so far; false if any write to standard output has failed.
bool console_flush();

enum class LineRead { line, end_of_input, failed };

// Reads one typed line from standard input, without its line end (LF, or CR LF), and never reads a
// byte past that line end, so a program started next reads the next line. Keeps the first
// `capacity` bytes of the line in `line` and discards the rest. A last line without a line end
// still counts as a line; a read that finds no byte at all is end_of_input.
LineRead console_read_line(std::string& line, std::size_t capacity);

// Writes bytes straight to the standard error stream (after flushing standard output).
void error_write(std::string_view bytes);

}  // namespace platform
