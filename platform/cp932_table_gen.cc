// Writes the tables of platform/cp932_table.h as the C library's iconv converts code page 932:
// every byte alone and every byte pair to UTF-8, and every Unicode scalar value from UTF-8 back to
// Shift JIS. Runs at build time, dynamically linked, so that iconv loads its CP932 module:
//
//   cp932_table_gen OUTPUT.cc
//
// Ends with status 1 and a message when iconv cannot convert CP932, or converts it in a way that
// the tables cannot hold.
#include <errno.h>
#include <iconv.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cp932_table.h"

namespace {

using platform::cp932::kFirstTrail;
using platform::cp932::kLastTrail;
using platform::cp932::kNoBytes;
using platform::cp932::kNone;
using platform::cp932::kTrails;

constexpr char kCodePage[] = "CP932";

// Ends the generator, and with it the build, with a message.
[[noreturn]] void fail(const std::string& message) {
  fprintf(stderr, "cp932_table_gen: %s\n", message.c_str());
  exit(1);
}

// `value` as 0x and `digits` or more hexadecimal digits.
std::string hex(unsigned value, int digits) {
  char text[16];
  snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

// A conversion of the C library; without one the tables cannot be made.
iconv_t open_conversion(const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    fail(std::string("the C library's iconv cannot convert from ") + from + " to " + to + " (" +
         strerror(errno) + "). The CP932 tables of the programs are made from it at build time: " +
         "install the C library's conversion modules (gconv, glibc's CP932.so).");
  }
  return cd;
}

// How iconv took one input from a fresh state.
enum class Outcome { converted, incomplete, invalid };

struct Conversion {
  Outcome outcome;
  std::string out;
  std::size_t left;  // input bytes not taken
};

// One call of iconv on the whole of `in`, from the initial state.
Conversion convert(iconv_t cd, std::string in) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char out[32];
  char* inp = in.data();
  char* outp = out;
  std::size_t in_left = in.size(), out_left = sizeof out;
  std::size_t done = iconv(cd, &inp, &in_left, &outp, &out_left);
  Conversion c{Outcome::converted, std::string(out, static_cast<std::size_t>(outp - out)), in_left};
  if (done == static_cast<std::size_t>(-1)) {
    if (errno == EINVAL) {
      c.outcome = Outcome::incomplete;
    } else if (errno == EILSEQ) {
      c.outcome = Outcome::invalid;
    } else {
      fail("iconv failed: " + std::string(strerror(errno)));
    }
  }
  return c;
}

// The bytes of `in` in hexadecimal, for messages.
std::string bytes_of(const std::string& in) {
  std::string text;
  for (unsigned char b : in) {
    if (!text.empty()) text += ' ';
    text += hex(b, 2);
  }
  return text;
}

// The one character that a conversion to UTF-8 gave; fails for anything else.
char16_t one_character(const Conversion& c, const std::string& in) {
  const std::string& u = c.out;
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(u[i]) & 0x3Fu; };
  unsigned lead = u.empty() ? 0 : static_cast<unsigned char>(u[0]);
  char32_t value = 0xFFFFFFFF;
  if (u.size() == 1 && lead < 0x80) value = lead;
  if (u.size() == 2 && lead >= 0xC2 && lead < 0xE0) value = (lead & 0x1Fu) << 6 | at(1);
  if (u.size() == 3 && lead >= 0xE0 && lead < 0xF0)
    value = (lead & 0x0Fu) << 12 | at(1) << 6 | at(2);
  if (value >= kNone) {
    fail("CP932 " + bytes_of(in) + " converts to UTF-8 " + bytes_of(u) +
         ", not one character below U+FFFF: the tables cannot hold it");
  }
  return static_cast<char16_t>(value);
}

// The UTF-8 form of a scalar value.
std::string utf8_of(char32_t c) {
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  constexpr unsigned kLead[] = {0, 0xC0, 0xE0, 0xF0};
  int continuations = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
  std::string u(1, static_cast<char>(kLead[continuations] | c >> (6 * continuations)));
  for (int i = continuations - 1; i >= 0; --i)
    u.push_back(static_cast<char>(0x80 | (c >> (6 * i) & 0x3F)));
  return u;
}

// The tables as they are read from iconv.
struct Tables {
  char16_t single[256];
  unsigned char lead_row[256];
  std::vector<std::vector<char16_t>> rows;  // kTrails characters each
  std::vector<char32_t> unicode;            // ascending
  std::vector<std::uint16_t> sjis;
};

// Shift JIS to Unicode: each byte alone, and each byte after each byte that iconv takes as the
// start of a longer code.
void read_shift_jis(iconv_t to_utf8, Tables& t) {
  for (unsigned b = 0; b < 256; ++b) {
    const std::string in(1, static_cast<char>(b));
    Conversion c = convert(to_utf8, in);
    t.single[b] = c.outcome == Outcome::converted ? one_character(c, in) : kNone;
    t.lead_row[b] = 0;
    if (c.outcome != Outcome::incomplete) continue;
    t.rows.emplace_back(kTrails, kNone);
    t.lead_row[b] = static_cast<unsigned char>(t.rows.size());
    for (unsigned trail = 0; trail < 256; ++trail) {
      const std::string pair{static_cast<char>(b), static_cast<char>(trail)};
      c = convert(to_utf8, pair);
      if (c.outcome == Outcome::invalid && c.left == 2) continue;  // refused at its lead byte
      if (c.outcome != Outcome::converted || trail < kFirstTrail || trail > kLastTrail) {
        fail("CP932 " + bytes_of(pair) +
             " is neither a double-byte character nor refused at its first byte: the tables "
             "cannot hold it");
      }
      t.rows.back()[trail - kFirstTrail] = one_character(c, pair);
    }
  }
  if (t.rows.empty()) fail("iconv's CP932 has no double-byte codes");
  if (t.rows.size() > 255) fail("iconv's CP932 has more than 255 lead bytes");
}

// Unicode to Shift JIS: every scalar value, as iconv writes it.
void read_unicode(iconv_t from_utf8, Tables& t) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    Conversion r = convert(from_utf8, utf8_of(c));
    if (r.outcome == Outcome::invalid) continue;
    if (r.outcome != Outcome::converted || r.out.size() > 2) {
      fail("U+" + hex(c, 4).substr(2) + " converts to CP932 " + bytes_of(r.out) +
           ": the tables hold codes of at most two bytes");
    }
    unsigned code = kNoBytes;
    if (r.out.size() >= 1) code = static_cast<unsigned char>(r.out[0]);
    if (r.out.size() == 2) code = code << 8 | static_cast<unsigned char>(r.out[1]);
    if (code == kNoBytes && !r.out.empty()) fail("CP932 code 0xFFFF: the tables cannot hold it");
    t.unicode.push_back(c);
    t.sjis.push_back(static_cast<std::uint16_t>(code));
  }
}

// Writes `values` as the body of an array, twelve a line.
template <typename T>
void write_values(std::string& text, const T* values, std::size_t count, int digits) {
  for (std::size_t i = 0; i < count; ++i) {
    text += i % 12 == 0 ? "\n    " : " ";
    text += hex(values[i], digits);
    text += ',';
  }
  if (count > 0) text += "\n";
}

// Writes the count, the characters and the codes of one part of Unicode to Shift JIS. An empty part
// gets arrays of one unused element, since C++ has no empty arrays.
void write_reverse(std::string& text, const std::string& part, const std::string& type, int digits,
                   const char32_t* unicode, const std::uint16_t* sjis, std::size_t count) {
  const std::string size = std::to_string(count == 0 ? 1 : count);
  text += "\nconst std::size_t k" + part + "Characters = " + std::to_string(count) + ";\n\n";
  text += "const " + type + " k" + part + "Unicode[" + size + "] = {";
  if (count == 0) text += "0";
  write_values(text, unicode, count, digits);
  text += "};\n\nconst std::uint16_t k" + part + "ShiftJis[" + size + "] = {";
  if (count == 0) text += "0";
  write_values(text, sjis, count, 4);
  text += "};\n";
}

// The C++ source of the tables.
std::string source_of(const Tables& t) {
  std::string text =
      "// Written at build time by cp932_table_gen from the C library's iconv (CP932): do not "
      "edit.\n#include \"platform/cp932_table.h\"\n\nnamespace platform::cp932 {\n\n";
  text += "const char16_t kSingleByte[256] = {";
  write_values(text, t.single, 256, 4);
  text += "};\n\nconst unsigned char kLeadRow[256] = {";
  write_values(text, t.lead_row, 256, 2);
  text += "};\n\nconst char16_t kDoubleByte[" + std::to_string(t.rows.size()) + "][kTrails] = {\n";
  for (unsigned b = 0; b < 256; ++b) {
    if (t.lead_row[b] == 0) continue;
    text += "    {  // lead byte " + hex(b, 2);
    write_values(text, t.rows[t.lead_row[b] - 1u].data(), kTrails, 4);
    text += "    },\n";
  }
  text += "};\n";
  std::size_t bmp = 0;
  while (bmp < t.unicode.size() && t.unicode[bmp] <= 0xFFFF) ++bmp;
  write_reverse(text, "Bmp", "char16_t", 4, t.unicode.data(), t.sjis.data(), bmp);
  write_reverse(text, "Supplementary", "char32_t", 5, t.unicode.data() + bmp, t.sjis.data() + bmp,
                t.unicode.size() - bmp);
  text += "\n}  // namespace platform::cp932\n";
  return text;
}

// Writes the file whole or not at all, so that a failed run leaves no table behind.
void write_file(const std::string& path, const std::string& text) {
  const std::string partial = path + ".partial";
  FILE* file = fopen(partial.c_str(), "w");
  if (file == nullptr) fail(partial + ": " + strerror(errno));
  bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
  if (fclose(file) != 0 || !written) fail(partial + ": " + strerror(errno));
  if (rename(partial.c_str(), path.c_str()) != 0) fail(path + ": " + strerror(errno));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) fail("usage: cp932_table_gen OUTPUT.cc");
  iconv_t to_utf8 = open_conversion("UTF-8", kCodePage);
  iconv_t from_utf8 = open_conversion(kCodePage, "UTF-8");
  Tables tables;
  read_shift_jis(to_utf8, tables);
  read_unicode(from_utf8, tables);
  iconv_close(to_utf8);
  iconv_close(from_utf8);
  write_file(argv[1], source_of(tables));
  return 0;
}
