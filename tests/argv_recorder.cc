// A stand-in calculation program for the launcher's tests: appends the argument count and every
// argument to argv.log in the current directory, one program start per line, and ends with 0.
#include <fstream>

int main(int argc, char** argv) {
  std::ofstream log("argv.log", std::ios::app | std::ios::binary);
  log << argc;
  for (int i = 0; i < argc; ++i) log << ' ' << argv[i];
  log << '\n';
  return 0;
}
