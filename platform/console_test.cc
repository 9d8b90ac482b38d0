// The console's output buffer on a UTF-8 console: written out in the middle of a double-byte
// character, it holds the lead byte back instead of breaking the character.
#include "platform/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/encoding.h"
#include "tests/file_bytes.h"

namespace platform {
namespace {

// `head` followed by `n` times `s`, then `tail`.
std::string repeat(const char* head, const std::string& s, std::size_t n, const char* tail = "") {
  std::string out = head;
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out += tail;
}

TEST(Utf8Console, BufferWrittenOutInsideACharacter) {
  setenv("ROOF_ENCODING", "utf-8", 1);
  ASSERT_EQ(select_encodings(), "");
  char path[] = "/tmp/roof-console-XXXXXX";
  int file = mkstemp(path);
  ASSERT_GE(file, 0);
  std::fflush(stdout);
  int saved = dup(STDOUT_FILENO);
  dup2(file, STDOUT_FILENO);
  close(file);

  // One byte and 32767 double-byte characters fill the buffer to one byte short; the lead byte
  // of the next character fills it and makes it be written out.
  const std::string a_sjis = "あ", a_utf8 = reinterpret_cast<const char*>(u8"あ");
  console_write(repeat("x", a_sjis, (kConsoleBufferBytes - 2) / 2));
  std::string before = roof_test::file_bytes(path);
  console_write(a_sjis.substr(0, 1));
  std::string at_threshold = roof_test::file_bytes(path);
  console_write(a_sjis.substr(1));
  console_write("\r\n");
  bool flushed = console_flush();
  std::string after = roof_test::file_bytes(path);

  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  unlink(path);
  EXPECT_TRUE(flushed);
  EXPECT_EQ(before, "");  // nothing is written before the buffer is full
  EXPECT_EQ(at_threshold, repeat("x", a_utf8, (kConsoleBufferBytes - 2) / 2));
  EXPECT_EQ(after, repeat("x", a_utf8, kConsoleBufferBytes / 2, "\r\n"));
}

}  // namespace
}  // namespace platform
