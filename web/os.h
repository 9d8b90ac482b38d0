// The operating system's side of ROOFWEB (os-posix.cc, os-win32.cc): its end on Ctrl-C or a
// request to terminate, the name the system gives the machine, a listening socket's options, how
// many connections the process may hold, and giving freed memory back.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <cstddef>
#include <functional>
#include <string>

namespace roof::web {

// Calls `stop` once, from a thread of its own, when the process is asked to end: SIGINT or SIGTERM
// on POSIX, Ctrl-C, Ctrl-Break or the console's closing on Windows. Call before any other thread
// is started, so that every thread leaves these signals to it.
void stop_on_signals(std::function<void()> stop);

// On an open acceptor before it binds: lets it take its port again at once after the server's
// end, yet never while another server listens on it: a second ROOFWEB on the same port is
// refused, not handed half the clients.
void listen_alone(boost::asio::ip::tcp::acceptor& acceptor);

// The folder of the user's data for the suite, "" when the system names none:
// $XDG_DATA_HOME/roof-suite, else ~/.local/share/roof-suite; %LOCALAPPDATA%\roof-suite on Windows.
std::string user_data_folder();

// The machine's name as the system gives it, or "" when it has none.
std::string machine_name();

// Raises the process's limit of open files as far as the system lets it, and returns how many
// connections fit within it, beside the files the server itself keeps open.
std::size_t connections_allowed(std::size_t wanted);

// Hands the memory that a large request freed back to the system, so that the process's size
// comes back to where it was.
void release_free_memory();

}  // namespace roof::web
