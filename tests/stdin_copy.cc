// A stand-in printer for the Windows programs' tests: copies its standard input, byte for byte, to
// the file its argument names, and ends with 0.
#include <windows.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  HANDLE out = CreateFileA(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (out == INVALID_HANDLE_VALUE) return 2;
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  char block[4096];
  DWORD got, put;
  while (ReadFile(in, block, sizeof block, &got, nullptr) && got > 0) {
    if (!WriteFile(out, block, got, &put, nullptr) || put != got) return 2;
  }
  return CloseHandle(out) ? 0 : 2;
}
