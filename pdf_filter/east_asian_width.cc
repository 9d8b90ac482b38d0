/*
 * Turns GLib's wide-or-ambiguous test into a count of page columns.
 */
#include "pdf_filter/east_asian_width.h"

#include <glib.h>

namespace pdf_filter {

int east_asian_columns(char32_t character) {
  return g_unichar_iswide_cjk(static_cast<gunichar>(character)) ? 2 : 1;
}

}  // namespace pdf_filter
