// The character encodings at the edges of the suite. The programs build every line in Shift JIS
// (code page 932) and count every width in Shift JIS bytes; a UTF-8 console or printer gets the
// same text converted as it crosses the boundary, and a line typed in UTF-8 is converted to Shift
// JIS before any field rule sees it.
//
// Settings: ROOF_ENCODING (the console) and ROOF_PRINTER_ENCODING (the printer), each "sjis" or
// "utf-8". Unset, each follows its own (console_own_encoding, printer_own_encoding).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

enum class Encoding { sjis, utf8 };

// The encoding of the console this process was started on, for a run whose ROOF_ENCODING is unset
// or empty: on POSIX the locale's character set, on Windows the console's code page.
Encoding console_own_encoding();

// The printer's encoding for a run whose ROOF_PRINTER_ENCODING is unset or empty: on POSIX the
// console's, on Windows Shift JIS whatever the console shows (an office printer on LPT1 takes code
// page 932).
Encoding printer_own_encoding(Encoding console);

// Decides the encodings of this run from the settings and the locale. Returns "" or, for a setting
// that is neither value, the one-line message that ends the program at start.
std::string select_encodings();

// The encodings chosen by select_encodings; sjis before it has run.
Encoding console_encoding();
Encoding printer_encoding();

// Converts a Shift JIS byte stream to UTF-8 piece by piece, by code page 932 as the C library maps
// it (platform/cp932_table.h). A double-byte character whose lead byte ends one piece is held back
// and converted with the next piece; a byte that is not Shift JIS becomes U+FFFD. Control bytes
// (ESC, CR, LF, FF, BS) pass unchanged.
class ShiftJisToUtf8 {
 public:
  // Appends the UTF-8 form of `sjis` to `utf8`, holding back a trailing lead byte.
  void convert(std::string_view sjis, std::string& utf8);
  // Appends what is still held back: a lead byte whose second byte never came is U+FFFD.
  void finish(std::string& utf8);

 private:
  std::string held_;  // a lead byte whose second byte has not come yet
};

// The UTF-8 form of a whole Shift JIS text, as ShiftJisToUtf8 converts it.
std::string utf8_of(std::string_view sjis);

// UTF-8 as the suite reads it. The length of the sequence that starts `bytes`, or 0 when its bytes
// cannot form one (a byte that leads none, a continuation missing or cut off).
std::size_t utf8_sequence_length(std::string_view bytes);
// The value of a sequence whose length utf8_sequence_length gave; kNotScalar for an overlong form,
// a surrogate or a value beyond U+10FFFF, which are no characters.
inline constexpr char32_t kNotScalar = 0xFFFFFFFF;
char32_t utf8_scalar_of(std::string_view sequence);

// Stands in a converted typed line for every character that Shift JIS cannot hold and for every
// byte of an invalid UTF-8 sequence: a byte outside the syntax of every field and of the menu
// choice.
inline constexpr char kUnconvertible = '?';

// A typed line converted to Shift JIS and cut to the line buffer.
struct ConvertedLine {
  std::string sjis;          // at most `capacity` bytes, cut as a Shift JIS console would cut it
  std::size_t typed_kept{};  // the typed bytes whose characters lie wholly within `sjis`
};

// Converts a line typed in UTF-8 to Shift JIS, by code page 932 as the C library maps it, and cuts
// it to `capacity` bytes.
ConvertedLine typed_to_sjis(std::string_view typed, std::size_t capacity);

// Makes the line a program reads, in `line`, from the bytes of a typed line without its line end:
// converted to Shift JIS when they are UTF-8, and cut to `capacity` bytes. `typed` is left with the
// typed bytes of what was kept.
void keep_typed_line(std::string& typed, bool utf8, std::size_t capacity, std::string& line);

}  // namespace platform
