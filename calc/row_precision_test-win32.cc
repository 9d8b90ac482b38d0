// A row computed on threads that Windows makes itself, by CreateThread and by the C library's
// _beginthreadex (as a thread pool of Boost.Asio makes its threads): they start at a 53-bit
// significand, unlike the main thread, and the row still prints what the dialog program prints.
#include <gtest/gtest.h>
#include <process.h>
#include <windows.h>

#include "tests/row_precision_fixture.h"

namespace roof {
namespace {

// What a thread saw at its start and what it printed for the row.
struct ThreadRun {
  const roof_test::RoofCase* row = nullptr;
  unsigned short control_word_at_start = 0;
  std::vector<std::string> printed;
};

void compute_row(ThreadRun& run) {
  run.control_word_at_start = x87_control_word();
  run.printed = printed_by_run_row(*run.row);
}

DWORD WINAPI created_thread(void* run) {
  compute_row(*static_cast<ThreadRun*>(run));
  return 0;
}

unsigned __stdcall begun_thread(void* run) {
  compute_row(*static_cast<ThreadRun*>(run));
  return 0;
}

HANDLE start_created_thread(ThreadRun& run) {
  return CreateThread(nullptr, 0, created_thread, &run, 0, nullptr);
}

HANDLE start_begun_thread(ThreadRun& run) {
  return reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, begun_thread, &run, 0, nullptr));
}

TEST(RowPrecisionOnWindowsThreads,
     RowOnAThreadStartedAtFiftyThreeBitsPrintsTheDialogProgramsValues) {
  struct Starter {
    const char* name;
    HANDLE (*start)(ThreadRun&);
  };
  const Starter starters[] = {{"CreateThread", start_created_thread},
                              {"_beginthreadex", start_begun_thread}};
  for (const Starter& starter : starters) {
    SCOPED_TRACE(starter.name);
    ThreadRun run;
    run.row = &precision_case();
    HANDLE thread = starter.start(run);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_EQ(run.control_word_at_start & kPrecisionBits, kFiftyThreeBits)
        << std::hex << "control word 0x" << run.control_word_at_start;
    EXPECT_EQ(run.printed, run.row->printed);
  }
}

}  // namespace
}  // namespace roof
