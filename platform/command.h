// The command interpreter and program start: run a command line or a program and wait for it.
#pragma once

namespace platform {

// Runs a typed command line through /bin/sh -c with the console as its standard streams and waits
// until it has ended. Its result is not reported; if no interpreter can be started, nothing
// happens.
void run_command(const char* line);

// Starts the program file `file` in the current directory, with `file` as its argument 0 and this
// process's environment, and waits until it has ended. A file that is missing or cannot start
// ends at once; how the program ended is not reported.
void run_program(const char* file);

}  // namespace platform
