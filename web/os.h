// The operating system's side of ROOFWEB (os-posix.cc, os-win32.cc): its end on Ctrl-C or a
// request to terminate, the name the system gives the machine, and a listening socket's options.
#pragma once

#include <httplib.h>

#include <functional>
#include <string>

namespace roof::web {

// Calls `stop` once, from a thread of its own, when the process is asked to end: SIGINT or SIGTERM
// on POSIX, Ctrl-C, Ctrl-Break or the console's closing on Windows. Call before any other thread
// is started, so that every thread leaves these signals to it.
void stop_on_signals(std::function<void()> stop);

// Lets the socket take its port again at once after the server's end, yet never while another
// server listens on it: a second ROOFWEB on the same port is refused, not handed half the clients.
void listen_alone(socket_t socket);

// The machine's name as the system gives it, or "" when it has none.
std::string machine_name();

}  // namespace roof::web
