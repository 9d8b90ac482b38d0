// Windows' command interpreter, which runs a typed command line and a printer command.
#pragma once

#include <string>

namespace platform {

// %COMSPEC%, or cmd.exe in the system folder when it is unset.
std::wstring command_interpreter();

}  // namespace platform
