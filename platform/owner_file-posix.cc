#include "platform/owner_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace platform {

std::string create_private_file(const std::string& path, const std::string& content) {
  // Made 0600 at once, never widened afterwards: no moment in which another user could open it.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return std::strerror(errno);
  std::size_t written = 0;
  errno = 0;
  while (written < content.size()) {
    ssize_t n = write(fd, content.data() + written, content.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  int error = 0;
  if (written != content.size())
    error = errno != 0 ? errno : EIO;
  else if (fsync(fd) != 0)
    error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0) return "";
  unlink(path.c_str());
  return std::strerror(error);
}

void keep_to_owner(const std::string& path, bool make_when_missing) {
  if (make_when_missing && create_private_file(path, "").empty()) return;
  // Opened to read its mode, never followed through a link: the link's target is not the user's
  // to change here.
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return;
  struct stat status {};
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
      (status.st_mode & 077) != 0)
    fchmod(fd, status.st_mode & 07700);
  close(fd);
}

}  // namespace platform
