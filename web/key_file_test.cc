#include "web/key_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/file_bytes.h"
#include "tests/temp_folder.h"
#include "web/access_key.h"

namespace roof::web {
namespace {

namespace fs = std::filesystem;

// A folder of the test's own.
struct Folder : roof_test::TempFolder {
  Folder() : TempFolder("roofweb-key-test-") {}
};

// A key file as a user may have left it, readable by its owner alone.
void write_private(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(AccessKeyFile, MadeAtTheFirstStartAndTheSameAfter) {
  Folder folder;
  std::string path = folder.file(kKeyFileName);
  KeyFile made = read_or_make_key(path);
  ASSERT_EQ(made.error, "");
  EXPECT_TRUE(is_key_text(made.key)) << made.key;
  EXPECT_EQ(roof_test::file_bytes(path), made.key + "\n");
  KeyFile again = read_or_make_key(path);
  EXPECT_EQ(again.error, "");
  EXPECT_EQ(again.key, made.key);
  // Another server's key is its own: the system's random bytes, not a fixed or repeated one.
  Folder other;
  KeyFile second = read_or_make_key(other.file(kKeyFileName));
  ASSERT_EQ(second.error, "");
  EXPECT_NE(second.key, made.key);
  EXPECT_NE(second.key.substr(0, 32), second.key.substr(32));
  // A key file written by hand on Windows keeps its CR LF.
  write_private(path, made.key + "\r\n");
  EXPECT_EQ(read_or_make_key(path).key, made.key);
}

TEST(AccessKeyFile, AFileThatHoldsNoKeyIsRefusedAndLeftAsItIs) {
  Folder folder;
  std::string path = folder.file(kKeyFileName);
  const std::string key(64, '7');
  for (const std::string& text :
       {std::string(), std::string("\n"), key.substr(1) + "\n", key + "0\n",
        std::string(64, 'F') + "\n", key + "\n\n", " " + key + "\n"}) {
    write_private(path, text);
    KeyFile refused = read_or_make_key(path);
    EXPECT_EQ(refused.key, "") << text;
    EXPECT_NE(refused.error.find(path), std::string::npos) << refused.error;
    EXPECT_NE(refused.error.find("holds no key"), std::string::npos) << refused.error;
    EXPECT_EQ(roof_test::file_bytes(path), text);
  }
}

TEST(AccessKeyFile, AKeyThatCannotBeWrittenIsNoKey) {
  Folder folder;
  std::string path = folder.file("no-such-folder/roofweb.key");
  KeyFile refused = read_or_make_key(path);
  EXPECT_EQ(refused.key, "");
  EXPECT_NE(refused.error.find("cannot write the key file " + path), std::string::npos)
      << refused.error;
  EXPECT_FALSE(fs::exists(folder.path / "no-such-folder"));
}

TEST(AccessKeyFile, TheKeyLiesBesideTheDatabase) {
  EXPECT_EQ(key_file_beside("/home/sato/.local/share/roof-suite/estimates.sqlite"),
            "/home/sato/.local/share/roof-suite/roofweb.key");
  EXPECT_EQ(key_file_beside("estimates.sqlite"), "roofweb.key");
  EXPECT_EQ(key_file_beside("/data.db"), "/roofweb.key");
}

}  // namespace
}  // namespace roof::web
