/* The baseline of the benchmark: the least a console program of the suite has to do. It starts,
 * reads its typed lines as every program must (a regular file in blocks with a seek back to just
 * after the line end, a pipe one byte at a time, so that a program started next finds its own
 * lines), writes a share of its output before each read, as a prompt is written before the program
 * waits, and writes as many bytes as the real run.
 *
 *   baseline OUT_BYTES LINES [PRINTER_BYTES] [--start AFTER_LINE PROGRAM [ARG]...]
 *
 * OUT_BYTES go to standard output, PRINTER_BYTES (if above 0) in one write to the file that
 * ROOF_PRINTER names, opened for appending. With --start, PROGRAM is started after line
 * AFTER_LINE has been read and waited for, as the menu starts a calculation program. */
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

/* The bytes written: what they hold does not matter, only how many there are. */
static char bytes[4096];

/* Writes n bytes to fd. */
static void put(int fd, long n) {
  while (n > 0) {
    long chunk = n < (long)sizeof bytes ? n : (long)sizeof bytes;
    ssize_t w = write(fd, bytes, (size_t)chunk);
    if (w <= 0) exit(3);
    n -= w;
  }
}

/* Reads one line and never a byte past its line end; 0 at end of input. */
static int read_line(int seekable) {
  char block[512];
  int got_any = 0;
  for (;;) {
    ssize_t n = read(0, block, seekable ? sizeof block : 1);
    if (n < 0) exit(4);
    if (n == 0) return got_any;
    got_any = 1;
    char* end = memchr(block, '\n', (size_t)n);
    if (end == NULL) continue;
    off_t unread = (off_t)(n - (end - block) - 1);
    if (unread > 0) lseek(0, -unread, SEEK_CUR);
    return 1;
  }
}

/* Starts argv[0] and waits for it. */
static void start_and_wait(char** argv) {
  pid_t pid = fork();
  if (pid == 0) {
    execv(argv[0], argv);
    _exit(127);
  }
  int status;
  if (pid < 0 || waitpid(pid, &status, 0) < 0) exit(5);
}

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  long out = atol(argv[1]);
  int lines = atoi(argv[2]);
  long printer = 0;
  int start_after = -1;
  char** child = NULL;
  int arg = 3;
  if (arg < argc && strcmp(argv[arg], "--start") != 0) printer = atol(argv[arg++]);
  if (arg + 1 < argc && strcmp(argv[arg], "--start") == 0) {
    start_after = atoi(argv[arg + 1]);
    child = argv + arg + 2;
  }
  struct stat st;
  int seekable = fstat(0, &st) == 0 && S_ISREG(st.st_mode);
  long share = out / (lines + 1);
  for (int i = 1; i <= lines; ++i) {
    put(1, share);
    if (!read_line(seekable)) return 6;
    if (i == start_after && child[0] != NULL) start_and_wait(child);
  }
  if (printer > 0) {
    const char* path = getenv("ROOF_PRINTER");
    int fd = path ? open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666) : -1;
    if (fd < 0) return 7;
    put(fd, printer);
    close(fd);
  }
  put(1, out - share * lines);
  return 0;
}
