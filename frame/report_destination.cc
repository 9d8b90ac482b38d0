/*
 * Settles where a report goes and frames it there. The typed answer becomes a destination, the
 * destination becomes a ready channel, and the caller's records are written on it between a banner
 * and a page eject.
 */
#include "frame/report_destination.h"

#include "frame/console_dialog.h"

namespace roof {
namespace {

constexpr const char* kReadyPause = " 準備が出来たらキーをどれか押して下さい";

}  // namespace

Destination ask_destination(const char* question, const char* answer_line) {
  for (;;) {
    write_text_record({});
    write_text_record({question});
    write_records(console_channel(), 301, {answer_line, kStayOnLine});
    int answer = read_integer_field(301);
    if (answer == 1) return Destination::printer;
    if (answer == 2) return Destination::console;
  }
}

Channel& prepare_destination(Destination destination, const char* paper_prompt) {
  Channel* channel = &console_channel();
  if (destination == Destination::printer) {
    // Opened before the paper prompt, so a printer that cannot be opened fails before the user
    // handles paper.
    channel = &open_printer_channel(302);
    write_text_record({});
    write_text_record({paper_prompt});
  } else {
    write_text_record({});
  }
  pause_with_text(302, kReadyPause);
  clear_screen();
  return *channel;
}

void write_report(Channel& channel, const char* title, const std::function<void()>& body) {
  write_banner(channel, 311, title);
  body();
  write_records(channel, 319, {"1"});
}

}  // namespace roof
