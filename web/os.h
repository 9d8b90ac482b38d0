// The operating system's side of ROOFWEB (os-posix.cc, os-win32.cc): its end on Ctrl-C or a
// request to terminate, the name the system gives the machine and its addresses, a listening
// socket's options, how many connections the process may hold, giving freed memory back, the user's
// data folder, files that the user alone may read, the system's random bytes, and opening the
// browser.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace roof::web {

// Calls `stop` once, from a thread of its own, when the process is asked to end: SIGINT or SIGTERM
// on POSIX, Ctrl-C, Ctrl-Break or the console's closing on Windows. Call before any other thread
// is started, so that every thread leaves these signals to it.
void stop_on_signals(std::function<void()> stop);

// On an open acceptor before it binds: lets it take its port again at once after the server's
// end, yet never while another server listens on it: a second ROOFWEB on the same port is
// refused, not handed half the clients.
void listen_alone(boost::asio::ip::tcp::acceptor& acceptor);

// The machine's name as the system gives it, or "" when it has none.
std::string machine_name();

// The addresses of this machine's network interfaces that are up, as the system lists them.
std::vector<boost::asio::ip::address> interface_addresses();

// A socket address of the system's as Asio's, through Asio's own endpoint; none for a family
// other than IPv4 and IPv6.
inline std::optional<boost::asio::ip::address> address_of(const sockaddr* socket_address) {
  boost::asio::ip::tcp::endpoint endpoint;
  std::size_t size = socket_address->sa_family == AF_INET    ? sizeof(sockaddr_in)
                     : socket_address->sa_family == AF_INET6 ? sizeof(sockaddr_in6)
                                                             : 0;
  if (size == 0) return std::nullopt;
  std::memcpy(endpoint.data(), socket_address, size);
  endpoint.resize(size);
  return endpoint.address();
}

// Raises the process's limit of open files as far as the system lets it, and returns how many
// connections fit within it, beside the files the server itself keeps open.
std::size_t connections_allowed(std::size_t wanted);

// Has every large block (a body, an answer) taken from the system and given back when freed, so
// that large requests leave no heap behind them. Call once, before the server's threads start.
void return_large_blocks();

// Hands the memory that a large request freed back to the system, so that the process's size
// comes back to where it was.
void release_free_memory();

// The program's arguments after argument 0, in UTF-8 whatever the system's code page.
std::vector<std::string> utf8_arguments(int argc, char** argv);

// The folder of the suite's data in the user's own data folder: $XDG_DATA_HOME/roof-suite, else
// ~/.local/share/roof-suite on POSIX, %LOCALAPPDATA%\roof-suite on Windows; "" when the system
// names none.
std::string user_data_folder();

// The characters that end a folder's name in a path.
const char* path_separators();

// Makes the folder `path` and those above it that are missing, for the user alone (0700 on
// POSIX); one that exists is left as it is. Returns "" or why it could not.
std::string make_private_folder(const std::string& path);

// A file as read_private_file found it.
struct PrivateFile {
  enum State { read, missing, readable_by_others, owned_by_another, unreadable } state = missing;
  std::string content;  // when read
  std::string error;    // when unreadable: the system's reason
};

// Reads the small file at `path`, unless users other than its owner may read or change it, or
// (on POSIX) its owner is another user than the one who runs the program.
PrivateFile read_private_file(const std::string& path);

// `count` random bytes from the system's generator, or "" when it gives none.
std::string system_random(std::size_t count);
// Opens `url` in the user's default browser without waiting for it: ShellExecuteW on Windows,
// xdg-open on POSIX where there is a display (DISPLAY or WAYLAND_DISPLAY), nothing where there is
// none. Returns why it could not start it, or "".
std::string open_browser(const std::string& url);

}  // namespace roof::web
