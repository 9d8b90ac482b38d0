// The launcher's two screens, as the bytes written to the console.
#pragma once

#include <string>

namespace menu {

// The menu: the screen cleared, the title banner, the eight roof shapes, the end line and the
// prompt, with the cursor left after the prompt's colon.
std::string menu_screen();

// The screen shown when the suite ends: the screen cleared, the title banner and the end line.
std::string end_screen();

}  // namespace menu
