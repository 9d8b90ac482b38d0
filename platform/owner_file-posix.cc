#include "platform/owner_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

void keep_to_owner(const std::string& path, bool make_when_missing) {
  // Made 0600 at once, whatever the umask: no moment in which another user could open it.
  int flags = O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  int fd = make_when_missing ? open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | flags, 0600) : -1;
  if (fd >= 0) {
    close(fd);
    return;
  }
  // Opened to read its mode, never followed through a link: the link's target is not the user's
  // to change here.
  fd = open(path.c_str(), O_RDONLY | flags);
  if (fd < 0) return;
  struct stat status {};
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
      (status.st_mode & 077) != 0)
    fchmod(fd, status.st_mode & 07700);
  close(fd);
}

}  // namespace platform
