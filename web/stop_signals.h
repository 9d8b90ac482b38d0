// The operating system's side of ROOFWEB: its end on Ctrl-C or a request to terminate, and the
// name the system gives the machine.
#pragma once

#include <functional>
#include <string>

namespace roof::web {

// Calls `stop` once, from a thread of its own, when the process is asked to end (SIGINT, SIGTERM).
// Call before any other thread is started, so that every thread leaves these signals to it.
void stop_on_signals(std::function<void()> stop);

// The machine's name as the system gives it, or "" when it has none.
std::string machine_name();

}  // namespace roof::web
