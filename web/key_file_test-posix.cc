// The key file's mode bits, which only POSIX has.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/file_bytes.h"
#include "tests/temp_folder.h"
#include "web/key_file.h"

namespace roof::web {
namespace {

struct Folder : roof_test::TempFolder {
  Folder() : TempFolder("roofweb-key-mode-") {}
};

// The permission bits of the path itself, with setuid, setgid and sticky but without the file
// type. lstat does not follow a link; 0 stands for a path that cannot be examined.
mode_t mode_of(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST(AccessKeyFile, MadeForItsOwnerAloneWhateverTheUmask) {
  Folder folder;
  mode_t old = umask(0);  // a umask that would leave a file open to everyone
  KeyFile made = read_or_make_key(folder.file("roofweb.key"));
  // The umask belongs to the whole process, so it is put back before the first assertion can leave
  // the test.
  umask(old);
  ASSERT_EQ(made.error, "");
  EXPECT_EQ(mode_of(folder.file("roofweb.key")), 0600u);
}

TEST(AccessKeyFile, AFileOthersMayReadOrChangeIsRefusedAndLeftAsItIs) {
  Folder folder;
  std::string path = folder.file("roofweb.key");
  KeyFile made = read_or_make_key(path);
  ASSERT_EQ(made.error, "");
  // Each mode lets the group or others read or write; 0400 | 040 is 0440, readable by owner and
  // group.
  for (mode_t mode : {0640, 0604, 0620, 0602, 0660, 0644, 0400 | 040}) {
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    KeyFile refused = read_or_make_key(path);
    EXPECT_EQ(refused.key, "") << std::oct << mode;
    EXPECT_NE(refused.error.find(path), std::string::npos) << refused.error;
    EXPECT_NE(refused.error.find("chmod 600"), std::string::npos) << refused.error;
    EXPECT_EQ(mode_of(path), mode);
  }
  ASSERT_EQ(chmod(path.c_str(), 0400), 0);  // owner alone, read only: still this server's key
  EXPECT_EQ(read_or_make_key(path).key, made.key);
  // A link in its place could point anywhere, another user's file among them.
  ASSERT_EQ(unlink(path.c_str()), 0);
  // The link's target does not exist, yet the file must count as unreadable and not as missing: a
  // missing one would lead to a new key being made.
  ASSERT_EQ(symlink((folder.file("elsewhere")).c_str(), path.c_str()), 0);
  KeyFile linked = read_or_make_key(path);
  EXPECT_EQ(linked.key, "");
  EXPECT_NE(linked.error.find("cannot read the key file " + path), std::string::npos)
      << linked.error;
  // Nothing was created through the link either.
  EXPECT_EQ(access((folder.file("elsewhere")).c_str(), F_OK), -1);
}

TEST(AccessKeyFile, AFileOfAnotherOwnerIsRefusedWhateverItsModeAndLeftAsItIs) {
  Folder folder;
  std::string path = folder.file("roofweb.key");
  KeyFile made = read_or_make_key(path);
  ASSERT_EQ(made.error, "");
  constexpr uid_t kNobody = 65534;
  // A gid of -1 leaves the group as it is. A test already running as kNobody is skipped too, since
  // the chown would then not make the owner another user.
  if (geteuid() == kNobody || chown(path.c_str(), kNobody, static_cast<gid_t>(-1)) != 0)
    GTEST_SKIP() << "only root may give a file to another user (chown)";
  std::string bytes = roof_test::file_bytes(path);
  // Both modes shut out group and others, so only the owner can be the reason for the refusal.
  for (mode_t mode : {0600, 0400}) {
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    KeyFile refused = read_or_make_key(path);
    EXPECT_EQ(refused.key, "") << std::oct << mode;
    EXPECT_EQ(refused.error, "the key file " + path +
                                 " belongs to another user, who may read or change it and so use "
                                 "this server: delete it to have a new key made, or start the "
                                 "server as its owner");
    struct stat status {};
    ASSERT_EQ(lstat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, kNobody);
    EXPECT_EQ(status.st_mode & 07777, mode);
    EXPECT_EQ(roof_test::file_bytes(path), bytes);
  }
}

}  // namespace
}  // namespace roof::web
