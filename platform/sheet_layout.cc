#include "platform/sheet_layout.h"

#include <map>

namespace platform {
namespace {

constexpr int kTabStop = 8;

// A blank, half-width or full-width, moves the head on and prints nothing.
bool is_blank(const StreamCharacter& c) {
  return c.utf8 == " " || c.utf8 == "\u3000";
}

// The cells of one line that a pass of the head has printed: a character's text in its first
// cell, and each cell it covers marked as taken.
struct Strike {
  std::vector<std::string> text;
  std::vector<int> width;  // the columns of the character that starts in the cell
  std::vector<bool> taken;
};

class PrintHead {
 public:
  explicit PrintHead(GridSize grid) : grid_(grid) {}

  void take(const StreamCharacter& c) {
    if (c.control != 0) return move(c.control);
    if (is_blank(c)) return advance(c.columns);
    print(c);
  }

  std::vector<Sheet> finish() {
    eject();
    if (sheets_.empty()) sheets_.emplace_back();
    return std::move(sheets_);
  }

 private:
  void move(char control) {
    switch (control) {
      case '\r':
        column_ = 0;
        break;
      case '\n':
        ++line_, column_ = 0;
        break;
      case '\f':
        eject();
        line_ = column_ = 0;
        break;
      case '\b':
        if (column_ > 0) --column_;
        break;
      case '\t':
        advance(kTabStop - column_ % kTabStop);
        break;
      default:
        break;
    }
  }

  void advance(int columns) { column_ += columns; }

  void print(const StreamCharacter& c) {
    if (column_ + c.columns > grid_.columns) ++line_, column_ = 0;
    if (line_ >= grid_.lines) eject(), line_ = 0;
    Strike& strike = free_strike(lines_[line_], column_, c.columns);
    strike.text[column_] = c.utf8;
    strike.width[column_] = c.columns;
    for (int i = 0; i < c.columns; ++i) strike.taken[column_ + i] = true;
    column_ += c.columns;
  }

  // The first pass over the line whose cells [column, column + width) are still blank.
  Strike& free_strike(std::vector<Strike>& strikes, int column, int width) {
    for (Strike& strike : strikes) {
      bool free = true;
      for (int i = 0; i < width; ++i) free = free && !strike.taken[column + i];
      if (free) return strike;
    }
    auto columns = static_cast<std::size_t>(grid_.columns);
    return strikes.emplace_back(Strike{std::vector<std::string>(columns), std::vector<int>(columns),
                                       std::vector<bool>(columns)});
  }

  void eject() {
    if (lines_.empty()) return;
    Sheet sheet;
    for (const auto& [line, strikes] : lines_) {
      for (const Strike& strike : strikes) add_words(sheet, line, strike);
    }
    sheets_.push_back(std::move(sheet));
    lines_.clear();
  }

  // The runs of taken cells of a pass, each one word.
  void add_words(Sheet& sheet, int line, const Strike& strike) {
    bool in_word = false;
    for (int column = 0; column < grid_.columns; ++column) {
      if (!strike.taken[column]) {
        in_word = false;
        continue;
      }
      if (!in_word) sheet.words.push_back({line, column, "", {}});
      Word& word = sheet.words.back();
      word.text += strike.text[column];
      if (strike.width[column] > 0) word.widths.push_back(strike.width[column]);
      in_word = true;
    }
  }

  GridSize grid_;
  std::vector<Sheet> sheets_;
  std::map<int, std::vector<Strike>> lines_;  // the printed lines of the sheet in the head
  int line_ = 0;
  int column_ = 0;
};

}  // namespace

std::vector<Sheet> lay_out_sheets(const std::vector<StreamCharacter>& stream, GridSize grid) {
  PrintHead head(grid);
  for (const StreamCharacter& c : stream) head.take(c);
  return head.finish();
}

}  // namespace platform
