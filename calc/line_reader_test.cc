/*
 * Runs next_line over temporary files with known bytes and compares all the lines it yields, first
 * for the kinds of line end, then for sizes that make the reader refill and grow its buffer.
 */
#include "calc/line_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace roof {
namespace {

std::vector<std::string> lines_of(const std::string& bytes) {
  std::FILE* file = tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  LineReader reader{file};
  std::vector<std::string> lines;
  std::string_view line;
  while (next_line(reader, line)) lines.emplace_back(line);
  // next_line also returns false after a failed read, so this tells a true end from a cut one.
  EXPECT_FALSE(reader.failed);
  std::fclose(file);
  return lines;
}

TEST(LineReader, LinesWithAnyLineEnd) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(lines_of(""), Lines{});
  EXPECT_EQ(lines_of("a\nb\n"), (Lines{"a", "b"}));
  EXPECT_EQ(lines_of("a\r\nb\r\n"), (Lines{"a", "b"}));
  EXPECT_EQ(lines_of("a\nlast"), (Lines{"a", "last"}));  // the last line without its line end
  EXPECT_EQ(lines_of("\n\n"), (Lines{"", ""}));
  EXPECT_EQ(lines_of("a\rb\n"), (Lines{"a\rb"}));  // a CR inside a line stays
}

TEST(LineReader, LinesAcrossBlocksAndLongerThanABlock) {
  // The buffer starts at 65536 bytes, so 200000 needs two doublings, to 262144. The short lines
  // before it total 268890 bytes and cross several block edges.
  std::string longest(200000, 'x'), bytes;
  std::vector<std::string> expected;
  for (int i = 0; i < 20000; ++i) expected.push_back(std::to_string(i) + ",1200,90");
  expected.push_back(longest);
  expected.push_back("end");
  for (const std::string& line : expected) bytes += line + "\n";
  EXPECT_EQ(lines_of(bytes), expected);
}

}  // namespace
}  // namespace roof
