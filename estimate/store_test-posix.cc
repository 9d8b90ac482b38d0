// The store's files as POSIX keeps them: their mode, and a file that its user may only read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "estimate/store.h"
#include "tests/file_bytes.h"
#include "tests/temp_folder.h"

namespace roof::estimate {
namespace {

struct TempFolder : roof_test::TempFolder {
  TempFolder() : roof_test::TempFolder("estimate-store-files-") {}
};

mode_t mode_of(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

std::unique_ptr<Store> open_store(const std::string& path) {
  std::string error;
  std::unique_ptr<Store> store = Store::open(path, error);
  EXPECT_NE(store, nullptr) << error;
  return store;
}

Estimate named(const std::string& name) {
  Estimate estimate;
  estimate.name = name;
  return estimate;
}

TEST(StoreFiles, TheDatabaseAndItsJournalsAreTheUsersAloneWhateverTheUmask) {
  TempFolder folder;
  std::string path = folder.file("estimates.sqlite");
  mode_t old = umask(0);  // a umask that would leave the files open to everyone
  {
    auto store = open_store(path);
    store->create(named("山田邸"));
    for (const char* file : {"", "-wal", "-shm"})
      EXPECT_EQ(mode_of(path + file), 0600u) << "estimates.sqlite" << file;
  }
  // Files that an older ROOFWEB, or the umask, left open to others: tightened at the next start.
  for (const char* file : {"", "-wal", "-shm"})
    if (mode_of(path + file) != 0) chmod((path + file).c_str(), 0664);
  {
    auto store = open_store(path);
    store->create(named("鈴木邸"));
    for (const char* file : {"", "-wal", "-shm"})
      EXPECT_EQ(mode_of(path + file), 0600u) << "estimates.sqlite" << file;
  }
  umask(old);
}

TEST(StoreFiles, AFileThatThisUserMayOnlyReadIsRefusedAndLeftAsItWas) {
  TempFolder folder;
  std::string path = folder.file("estimates.sqlite");
  open_store(path)->create(named("山田邸"));
  std::string bytes = roof_test::file_bytes(path);
  // Root may write a file of any mode: for root, only an immutable file is one it may not write.
  bool immutable = geteuid() == 0;
  std::string make =
      immutable ? "chattr +i '" + path + "' 2>/dev/null" : "chmod 444 '" + path + "'";
  if (std::system(make.c_str()) != 0)
    GTEST_SKIP() << "this file system keeps no immutable files (chattr +i)";
  std::string error;
  std::unique_ptr<Store> store = Store::open(path, error);
  if (immutable) std::system(("chattr -i '" + path + "'").c_str());
  EXPECT_EQ(store, nullptr);
  EXPECT_EQ(error, path +
                       " cannot be written: this user may only read it (its permissions, an "
                       "immutable file or a read-only file system)");
  EXPECT_EQ(roof_test::file_bytes(path), bytes);
}

}  // namespace
}  // namespace roof::estimate
