#include "menu/menu_choice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  std::string line;
  int choice;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << '"' << c.line << "\" -> " << c.choice;
}

class MenuChoice : public testing::TestWithParam<Case> {};

TEST_P(MenuChoice, ConvertsTheTypedLine) {
  EXPECT_EQ(menu::menu_choice(GetParam().line), GetParam().choice);
}

INSTANTIATE_TEST_SUITE_P(Numbers, MenuChoice,
                         testing::Values(Case{"9", 9}, Case{"1", 1}, Case{"0", 0}, Case{"10", 10},
                                         Case{"007", 7}, Case{"-1", -1}, Case{"+9", 9},
                                         Case{"-0", 0}));

// Leading blanks and tabs are skipped, and only those: other white space ends the number.
INSTANTIATE_TEST_SUITE_P(LeadingSpace, MenuChoice,
                         testing::Values(Case{" 9", 9}, Case{"\t9", 9}, Case{" \t \t3", 3},
                                         Case{"  -2", -2}, Case{"\v9", 0}, Case{"\n9", 0},
                                         Case{"\r9", 0}));

// The number ends at the first character that is not a digit.
INSTANTIATE_TEST_SUITE_P(TrailingText, MenuChoice,
                         testing::Values(Case{"9x", 9}, Case{"3abc", 3}, Case{"3 4", 3},
                                         Case{"1.9", 1}, Case{"9 ", 9}, Case{"4\t", 4}));

// No digits after the optional sign: the choice is 0.
INSTANTIATE_TEST_SUITE_P(NoDigits, MenuChoice,
                         testing::Values(Case{"", 0}, Case{"abc", 0}, Case{"   ", 0}, Case{"+", 0},
                                         Case{"-", 0}, Case{"+ 9", 0}, Case{"++9", 0},
                                         Case{"+-9", 0}, Case{"x9", 0}, Case{"９", 0}));

// Only the low 16 bits of the number count, read as a signed value.
INSTANTIATE_TEST_SUITE_P(Low16Bits, MenuChoice,
                         testing::Values(Case{"65545", 9}, Case{"131081", 9}, Case{"-65527", 9},
                                         Case{"32767", 32767}, Case{"32768", -32768},
                                         Case{"65535", -1}, Case{"65536", 0},
                                         Case{"-32768", -32768}, Case{"-32769", 32767},
                                         Case{"-65535", 1}, Case{"123456789", -13035}));

// The digits build a 32-bit value that wraps: 2^32 + 9 is 9, and the sign applies after the wrap.
INSTANTIATE_TEST_SUITE_P(Wrap32Bits, MenuChoice,
                         testing::Values(Case{"4294967305", 9}, Case{"4294967296", 0},
                                         Case{"-4294967295", 1}, Case{"99999999999", -6145},
                                         Case{"00000000000000000009", 9}));

}  // namespace
