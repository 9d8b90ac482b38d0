/* The typed lines of a benchmarked run: opens INPUT as standard input and replaces itself with
 * PROGRAM, as a shell does for "PROGRAM < INPUT". hyperfine starts every command with an empty
 * standard input, so both the baseline and the program are started through this.
 *
 *   feed INPUT PROGRAM [ARG]...
 *
 * On x86-64 it is built without the C library, so that its own start adds as little as possible
 * to each timing: one exec of a one-page program. Elsewhere it uses the C library. */
#if defined(__x86_64__) && defined(FEED_NO_LIBC)

typedef long word;

static word sys3(word n, word a, word b, word c) {
  word r;
  __asm__ volatile("syscall" : "=a"(r) : "a"(n), "D"(a), "S"(b), "d"(c) : "rcx", "r11", "memory");
  return r;
}

enum { kOpen = 2, kClose = 3, kDup2 = 33, kExecve = 59, kExit = 60 };

/* The process's first code: sp points at argc, argv[], NULL, envp[]. */
__attribute__((used, noreturn)) void feed_main(word* sp) {
  word argc = sp[0];
  char** argv = (char**)(sp + 1);
  char** envp = argv + argc + 1;
  if (argc >= 3) {
    word fd = sys3(kOpen, (word)argv[1], 0 /* O_RDONLY */, 0);
    if (fd >= 0) {
      if (fd != 0) sys3(kDup2, fd, 0, 0), sys3(kClose, fd, 0, 0);
      sys3(kExecve, (word)argv[2], (word)(argv + 2), (word)envp);
    }
  }
  for (;;) sys3(kExit, 127, 0, 0);
}

__asm__(
    ".globl _start\n"
    "_start:\n"
    "  mov %rsp, %rdi\n"
    "  and $-16, %rsp\n"
    "  call feed_main\n");

#else

#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 3) return 127;
  int fd = open(argv[1], O_RDONLY);
  if (fd < 0) return 127;
  if (fd != 0) dup2(fd, 0), close(fd);
  execv(argv[2], argv + 2);
  return 127;
}

#endif
