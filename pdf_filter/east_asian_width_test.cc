// A UTF-8 printer stream's characters take their East Asian widths: wide and ambiguous two.
#include "pdf_filter/east_asian_width.h"

#include <gtest/gtest.h>

#include "platform/stream_characters.h"

namespace pdf_filter {
namespace {

std::string utf8(const char8_t* text) {
  return reinterpret_cast<const char*>(text);
}

TEST(EastAsianWidth, Utf8StreamTakesEastAsianWidths) {
  const struct {
    const char8_t* character;
    int columns;
  } cases[] = {{u8"A", 1}, {u8"円", 2}, {u8"ｱ", 1}, {u8"（", 2}, {u8"×", 2}, {u8"\u3000", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(utf8(c.character));
    std::vector<platform::StreamCharacter> got = platform::stream_characters(
        utf8(c.character), platform::Encoding::utf8, east_asian_columns);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].utf8, utf8(c.character));
    EXPECT_EQ(got[0].columns, c.columns);
  }
}

}  // namespace
}  // namespace pdf_filter
