// The mapping of code page 932 (Shift JIS with the NEC and IBM extensions) between its bytes and
// Unicode. The tables are the C library's own mapping: cp932_table_gen asks iconv for every code
// at build time and writes them (cp932_table.cc in the build folder), so that the programs
// convert without loading the C library's conversion modules.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::cp932 {

// Stands for "no character" in the tables: U+FFFF is not a character of any code page.
inline constexpr char16_t kNone = 0xFFFF;

// The range of the second byte of a double-byte code. A lead byte followed by any other byte is
// not Shift JIS.
inline constexpr unsigned kFirstTrail = 0x40;
inline constexpr unsigned kLastTrail = 0xFC;
inline constexpr unsigned kTrails = kLastTrail - kFirstTrail + 1;

// The character of each byte alone; kNone for a lead byte and for a byte that is not Shift JIS.
extern const char16_t kSingleByte[256];

// For each lead byte of a double-byte code its row in kDoubleByte plus one; 0 for other bytes.
extern const unsigned char kLeadRow[256];

// The character of each lead byte's row and second byte (from kFirstTrail), or kNone.
extern const char16_t kDoubleByte[][kTrails];

// The Unicode scalar values that code page 932 takes, ascending, and the code of each: one byte
// when below 0x100, else the lead byte in the high eight bits; kNoBytes for a character that is
// taken and written as nothing (the tag characters U+E0000-U+E007F). Where several codes give the
// same character, the one the C library writes for it. Those below U+10000 (nearly all) and those
// beyond are kept apart, so that the keys of the first take two bytes each.
inline constexpr std::uint16_t kNoBytes = 0xFFFF;
extern const std::size_t kBmpCharacters;
extern const char16_t kBmpUnicode[];
extern const std::uint16_t kBmpShiftJis[];
extern const std::size_t kSupplementaryCharacters;
extern const char32_t kSupplementaryUnicode[];
extern const std::uint16_t kSupplementaryShiftJis[];

}  // namespace platform::cp932
