/*
 * Predicts the bytes a channel receives: edit items are gathered into records, and each record
 * becomes a line advance plus its text. edit_list and text_record both hand finished records to
 * record(), which appends to written, marks the line open and uses up no_advance. That state
 * carries over between calls, so they must run in the order of the writes they model.
 */
#include "checks/fuzz/record_model.h"

#include <cmath>

#include "checks/fixed_field_reference.h"

namespace roof_check {
namespace {

constexpr std::size_t kTextRoom = 79;

// What carriage control c writes before its record.
std::string_view advance(bool line_open, char c) {
  // On an open line the first CR LF ends it and the second leaves the blank line; on a closed one
  // a single CR LF does.
  if (c == '0') return line_open ? "\r\n\r\n" : "\r\n";
  if (c == '1') return "\r\n\f\b \r";
  if (c == '+') return "\r";
  return line_open ? "\r\n" : "";
}

// The Fw.d field from the digit-by-digit reference; a value that is not finite fills the field.
void append_field(std::string& record, const roof::EditItem& item) {
  if (!std::isfinite(item.value)) {
    record.append(static_cast<std::size_t>(item.width), '*');
    return;
  }
  record += reference_fixed(exact_decimal(item.value), item.width, item.decimals);
}

}  // namespace

void LineModel::record(std::string_view bytes) {
  // After no_advance the first byte is written as text too. Otherwise it is read as the control,
  // so bytes must not be empty; edit_list passes " " for an empty record.
  if (no_advance) {
    written += bytes;
  } else {
    written += advance(line_open, bytes[0]);
    written += bytes.substr(1);
  }
  line_open = true;
  no_advance = false;
}

void LineModel::edit_list(const std::vector<roof::EditItem>& items) {
  using Kind = roof::EditItem::Kind;
  std::string current;
  // Blanks wait here until a literal or number follows, so those at the end of a record are
  // dropped.
  std::size_t pending = 0;
  bool stay = false;
  auto end_record = [&] {
    record(current.empty() ? " " : current);
    current.clear();
    pending = 0;
  };
  for (const roof::EditItem& item : items) {
    switch (item.kind) {
      case Kind::literal:
        current.append(pending, ' ');
        pending = 0;
        current += item.text;
        break;
      case Kind::blanks:
        pending += static_cast<std::size_t>(item.width);
        break;
      case Kind::fixed:
        current.append(pending, ' ');
        pending = 0;
        append_field(current, item);
        break;
      case Kind::record_break:
        end_record();
        break;
      case Kind::no_advance:
        stay = true;
        break;
    }
  }
  end_record();
  // Set only after end_record(), because record() clears no_advance.
  if (stay) no_advance = true;
}

void LineModel::text_record(const std::vector<std::string_view>& items) {
  std::string current = " ";
  std::size_t room = kTextRoom;
  for (std::string_view item : items) {
    // With >=, an item of exactly 79 bytes fills one record and leaves another holding only the
    // blank; room therefore never reaches 0.
    while (item.size() >= room) {  // the bytes that fit end the record, the rest goes on
      current += item.substr(0, room);
      record(current);
      item.remove_prefix(room);
      current.assign(1, ' ');
      room = kTextRoom;
    }
    current += item;
    room -= item.size();
  }
  record(current);
}

void LineModel::end_open_line() {
  if (line_open) written += "\r\n";
}

}  // namespace roof_check
