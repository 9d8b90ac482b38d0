/*
 * Makes two files with the same prefix and takes them through the caller's whole use: open, read,
 * write, remove.
 */
#include "platform/temporary_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "tests/file_bytes.h"

namespace platform {
namespace {

TEST(TemporaryFile, EachIsANewEmptyFileThatTheCLibraryOpensAndRemoves) {
  std::optional<std::string> first = make_temporary_file("roof-");
  std::optional<std::string> second = make_temporary_file("roof-");
  ASSERT_TRUE(first && second);
  // Both files exist at this point, so the same prefix must still give different names.
  EXPECT_NE(*first, *second);
  for (const std::string& path : {*first, *second}) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr) << path;
    EXPECT_EQ(std::fgetc(file), EOF) << path;
    std::fclose(file);
  }
  // The unnamed stream closes at the end of this statement, so the bytes are in the file before
  // the next line reads them.
  std::ofstream(*first, std::ios::binary) << "PK";
  EXPECT_EQ(roof_test::file_bytes(*first), "PK");
  EXPECT_EQ(std::remove(first->c_str()), 0);
  EXPECT_EQ(std::remove(second->c_str()), 0);
  EXPECT_EQ(std::fopen(first->c_str(), "rb"), nullptr);
}

}  // namespace
}  // namespace platform
