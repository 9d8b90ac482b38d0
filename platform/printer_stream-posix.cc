#include "platform/printer_stream.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/printer_stream_os.h"

namespace platform {
namespace {

// How long a write waits for room in the pipe before it looks again whether the command has ended.
constexpr int kRoomWaitMs = 100;

int open_path(PrinterStream& printer, const char* path) {
  int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  printer.fd = fd;
  return 0;
}

// Starts the file `program` with `argv`, reading the printer stream on its standard input.
int open_reader(PrinterStream& printer, const char* program, const char* const argv[]) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) < 0) return errno;
  pid_t pid = fork();
  if (pid < 0) {
    int err = errno;
    close(ends[0]);
    close(ends[1]);
    return err;
  }
  if (pid == 0) {
    dup2(ends[0], STDIN_FILENO);
    execv(program, const_cast<char* const*>(argv));
    _exit(127);
  }
  // With the read end held open here, a write never fails for want of a reader, so the write end
  // must not block: a full pipe is waited for only while the command is still running.
  fcntl(ends[1], F_SETFL, O_NONBLOCK);
  printer.fd = ends[1];
  printer.reader = pid;
  printer.unread = ends[0];
  return 0;
}

int open_command(PrinterStream& printer, const char* command) {
  const char* argv[] = {"sh", "-c", command, nullptr};
  return open_reader(printer, "/bin/sh", argv);
}

// The report filter in the folder of this program's own file.
int open_report_filter(PrinterStream& printer) {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self);
  if (n < 0) return errno;
  if (n == sizeof self) return ENAMETOOLONG;
  std::string filter(self, static_cast<std::size_t>(n));
  filter.replace(filter.rfind('/') + 1, std::string::npos, kReportFilter);
  if (access(filter.c_str(), X_OK) != 0) return errno;
  const char* argv[] = {kReportFilter, "--print", nullptr};
  return open_reader(printer, filter.c_str(), argv);
}

}  // namespace

int try_open(PrinterStream& printer) {
  const char* binding = getenv("ROOF_PRINTER");
  if (binding == nullptr) return open_report_filter(printer);
  if (binding[0] == '|') return open_command(printer, binding + 1);
  return open_path(printer, binding);
}

namespace {

// True once the printer command has ended; its status is kept for close_printer.
bool reader_ended(PrinterStream& printer) {
  if (printer.reader <= 0 || printer.reader_ended) return printer.reader_ended;
  int status;
  pid_t got = waitpid(printer.reader, &status, WNOHANG);
  if (got == 0 || (got < 0 && errno == EINTR)) return false;
  printer.reader_ended = true;
  printer.reader_status = got > 0 ? status : -1;
  return true;
}

// Waits until the command has ended; 0 when it ended well.
int wait_reader(PrinterStream& printer) {
  while (!printer.reader_ended) {
    int status;
    pid_t got = waitpid(printer.reader, &status, 0);
    if (got < 0 && errno == EINTR) continue;
    printer.reader_ended = true;
    printer.reader_status = got > 0 ? status : -1;
  }
  int status = printer.reader_status;
  return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : kPrinterCommandFailed;
}

// Waits for room in the pipe to a running command; EPIPE once the command has ended.
int wait_for_room(PrinterStream& printer) {
  for (;;) {
    pollfd room = {printer.fd, POLLOUT, 0};
    int ready = poll(&room, 1, kRoomWaitMs);
    if (ready < 0 && errno != EINTR) return errno;
    if (reader_ended(printer)) return EPIPE;
    if (ready > 0) return 0;
  }
}

}  // namespace

// Writes what the stream takes now from the front of `bytes`; 0, or the errno value of a failure.
int write_some(PrinterStream& printer, std::string_view& bytes) {
  if (reader_ended(printer)) return EPIPE;
  ssize_t n = write(printer.fd, bytes.data(), bytes.size());
  if (n > 0) {
    bytes.remove_prefix(static_cast<std::size_t>(n));
    return 0;
  }
  int err = n < 0 ? errno : EIO;
  if (err == EINTR) return 0;
  if (err == EAGAIN && printer.reader > 0) return wait_for_room(printer);
  return err;
}

int close_stream(PrinterStream& printer, int err) {
  if (printer.fd >= 0 && close(printer.fd) < 0 && errno != EINTR && err == 0) err = errno;
  printer.fd = -1;
  if (printer.reader > 0) {
    int waited = wait_reader(printer);
    int left = 0;
    if (ioctl(printer.unread, FIONREAD, &left) < 0) left = 0;
    if (err == 0) err = waited;
    if (err == 0 && left > 0) err = EPIPE;  // what the command never read did not print
    close(printer.unread);
    printer = {};
  }
  return err;
}

}  // namespace platform
