// The report destination and frame: the print question, the printer or the console as the
// report's channel, the paper prompt and pause, and the report's banner and page eject.
#pragma once

#include <functional>

#include "frame/record_format.h"

namespace roof {

enum class Destination { printer = 1, console = 2 };

// Asks `question` with `answer_line` until 1 (printer) or 2 (console) is typed.
Destination ask_destination(const char* question, const char* answer_line);

// The destination answer and its unit number (6 printer, 0 console), for the programs that ask
// the print question in their main routine.
inline int unit_of(Destination d) {
  return d == Destination::printer ? 6 : 0;
}

// Creates the printer channel or selects the console, shows the paper prompt (printer only) and
// the pause, and clears the screen. Returns the report's channel.
Channel& prepare_destination(Destination destination, const char* paper_prompt);

// Writes the report on `channel`: the banner, then `body` (the program's own records), then the
// page eject.
void write_report(Channel& channel, const char* title, const std::function<void()>& body);

}  // namespace roof
