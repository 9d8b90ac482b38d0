// The columns a character of a UTF-8 printer stream takes on the page: East Asian wide and
// ambiguous characters two, as a Japanese fixed-pitch font draws them, any other one (GLib's
// Unicode tables).
#pragma once

namespace pdf_filter {

// 2 for an East Asian wide or ambiguous character, else 1 (a platform::Utf8Columns).
int east_asian_columns(char32_t character);

}  // namespace pdf_filter
