// The console dialog shared by every calculation program: screen clear, title banner,
// positive-value prompt, pauses and the stop line.
#pragma once

#include "frame/real.h"
#include "frame/record_format.h"

namespace roof {

// Prepares the process and names the program in its failure reports. The first call of main.
void begin_program(const char* name);

// Clears the screen: the text record ESC "[2J".
void clear_screen();

// Writes the two banner records, the title and the maker's notice, on `channel`.
void write_banner(Channel& channel, int statement, const char* title);

// The banner at the start of the run, on the console.
void show_banner(const char* title);

// Asks for a value with `prompt` (a literal whose first byte is its carriage control) until one
// above 0 is typed: an empty line, the prompt, the typed value; a refused value asks again.
Real prompt_positive(int statement, const char* prompt);

// Shows `text` on its own line, waits for a typed line and runs it as a command when it holds two
// or more characters (trailing blanks not counted).
void pause_with_text(int statement, const char* text);

// Writes the stop line and ends the program with exit status 0.
[[noreturn]] void stop_run();

}  // namespace roof
