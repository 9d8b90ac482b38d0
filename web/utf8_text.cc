/*
 * Converts a whole string with one converter, convert before finish, both given the same output.
 */
#include "web/utf8_text.h"

#include "platform/encoding.h"

namespace roof::web {

std::string utf8_of(std::string_view sjis) {
  std::string utf8;
  platform::ShiftJisToUtf8 converter;
  converter.convert(sjis, utf8);
  converter.finish(utf8);
  return utf8;
}

}  // namespace roof::web
