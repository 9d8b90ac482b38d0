// The operating system's side of ROOFWEB (os-posix.cc, os-win32.cc): its end on Ctrl-C or a
// request to terminate, the name the system gives the machine, the user's data folder, files that
// the user alone may read, the system's random bytes, and opening the browser. The sockets' and
// the memory's side is the server's (http/os.h).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace roof::web {

// Calls `stop` once, from a thread of its own, when the process is asked to end: SIGINT or SIGTERM
// on POSIX, Ctrl-C, Ctrl-Break or the console's closing on Windows. Call before any other thread
// is started, so that every thread leaves these signals to it.
void stop_on_signals(std::function<void()> stop);

// The machine's name as the system gives it, or "" when it has none.
std::string machine_name();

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
