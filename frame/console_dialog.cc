/*
 * Carries a program's talk with its operator from start to stop. begin_program comes first, since
 * it prepares the process and the name used in failure reports; stop_run comes last and does not
 * return. Between them, banners and prompts go through the record writer, while pauses and the
 * stop line go straight to the console after ending any open line.
 */
#include "frame/console_dialog.h"

#include <cerrno>
#include <string>

#include "frame/maker_notice.h"
#include "platform/command.h"
#include "platform/console.h"

namespace roof {
namespace {

constexpr std::size_t kPauseLine = 128 - 2;  // a typed line without its CR LF

}  // namespace

void begin_program(const char* name) {
  platform::init_process();
  set_program_name(name);
  clear_faults();
}

void clear_screen() {
  write_text_record({"\x1b", "[2J"});
}

void write_banner(Channel& channel, int statement, const char* title) {
  write_records(channel, statement, {"0", X(1), title, kRecordBreak, " ", X(1), kMakerNotice});
}

void show_banner(const char* title) {
  write_banner(console_channel(), 101, title);
}

Real prompt_positive(int statement, const char* prompt) {
  for (;;) {
    write_text_record({});
    write_records(console_channel(), statement, {prompt, kStayOnLine});
    Real value = read_real_field(statement);
    // Zero, a negative value and a NaN all fail this test and ask again.
    if (value.value > 0) return value;
  }
}

void pause_with_text(int statement, const char* text) {
  end_open_line();
  platform::console_write(text);
  platform::console_write("\r\n");
  // Flushed before the read, so that the text is visible while the program waits.
  if (!platform::console_flush()) report_write_failure(statement, "CON", EPIPE);
  std::string line, typed;
  platform::LineRead got = platform::console_read_line(line, kPauseLine, &typed);
  if (got == platform::LineRead::failed) report_read_failure(statement, "F6500");
  if (got == platform::LineRead::end_of_input) report_read_failure(statement, "F6501");
  std::size_t end = line.find_last_not_of(" \t");
  line.resize(end == std::string::npos ? 0 : end + 1);
  // The characters are counted in Shift JIS; the interpreter gets the line as it was typed.
  end = typed.find_last_not_of(" \t");
  typed.resize(end == std::string::npos ? 0 : end + 1);
  // One letter runs nothing; one kanji, two bytes in Shift JIS, does.
  if (line.size() >= 2) platform::run_command(typed.c_str());
}

void stop_run() {
  end_open_line();
  platform::console_write("Stop - Program terminated.\r\n");
  end_program(402, 0);
}

}  // namespace roof
