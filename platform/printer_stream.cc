#include "platform/printer_stream.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

int open_path(PrinterStream& printer, const char* path) {
  int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  printer.fd = fd;
  return 0;
}

int open_command(PrinterStream& printer, const char* command) {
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
    execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ends[0]);
  printer.fd = ends[1];
  printer.reader = pid;
  return 0;
}

// Writes all bytes as they are; a failed write is tried once more.
int write_all(PrinterStream& printer, std::string_view bytes) {
  bool failed_once = false;
  while (!bytes.empty()) {
    ssize_t n = write(printer.fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    int err = n < 0 ? errno : EIO;
    if (err == EINTR) continue;
    if (failed_once) return err;
    failed_once = true;
  }
  return 0;
}

int try_open(PrinterStream& printer) {
  const char* binding = getenv("ROOF_PRINTER");
  if (binding == nullptr) binding = kDefaultPrinter;
  if (binding[0] == '|') return open_command(printer, binding + 1);
  return open_path(printer, binding);
}

// Waits for the printer command; 0 when it ended well.
int wait_reader(pid_t pid) {
  int status;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return errno;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : kPrinterCommandFailed;
}

}  // namespace

int open_printer(PrinterStream& printer) {
  printer.encoding = printer_encoding();
  int err = try_open(printer);
  if (err != 0) err = try_open(printer);
  return err;
}

int write_printer(PrinterStream& printer, std::string_view bytes) {
  if (printer.encoding == Encoding::sjis) return write_all(printer, bytes);
  std::string utf8;
  printer.converter.convert(bytes, utf8);
  return write_all(printer, utf8);
}

int close_printer(PrinterStream& printer) {
  int err = 0;
  if (printer.fd >= 0 && printer.encoding == Encoding::utf8) {
    std::string rest;
    printer.converter.finish(rest);
    err = write_all(printer, rest);
  }
  if (printer.fd >= 0 && close(printer.fd) < 0 && errno != EINTR && err == 0) err = errno;
  printer.fd = -1;
  if (printer.reader > 0) {
    int waited = wait_reader(printer.reader);
    if (err == 0) err = waited;
    printer.reader = -1;
  }
  return err;
}

}  // namespace platform
