// A second model of how records reach a channel, written to check the record formatter: the
// records of an edit list or a text record, and the line advance each carriage control writes in
// each line state.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frame/record_format.h"

namespace roof_check {

// The bytes a channel should have received so far, and its line state.
struct LineModel {
  bool line_open = false;
  bool no_advance = false;
  std::string written;

  // A record (carriage control first) written to the channel.
  void record(std::string_view bytes);
  // The records of an edit list; a '\' item ends it on the line.
  void edit_list(const std::vector<roof::EditItem>& items);
  // A text record: " " and the items, 79 bytes of text to a record.
  void text_record(const std::vector<std::string_view>& items);
  // CR LF when the line is open; the line state stays.
  void end_open_line();
};

}  // namespace roof_check
