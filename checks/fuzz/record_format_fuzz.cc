// Fuzz target: random edit lists (literals of any bytes, nX, Fw.d with w 1-19 and d 0-9 of any
// 32-bit pattern, '/', a final '\'), text records and end_open_line on the console channel. The
// bytes that reach standard output must be exactly those of the line model: each record's line
// advance as its carriage control and the line state decide, then its bytes.

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checks/fuzz/record_model.h"
#include "frame/record_format.h"
#include "platform/console.h"

namespace {

constexpr std::size_t kMaxItems = 33;  // 32 items and a final '\'
constexpr std::size_t kMaxTextItems = 6;
constexpr int kMaxOperations = 48;

// Reads the fuzz input from the front; past its end every read gives zeros.
struct ByteReader {
  const std::uint8_t* data;
  std::size_t size;

  bool done() const { return size == 0; }
  std::uint8_t byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  std::uint32_t word() {
    std::uint32_t w = 0;
    for (int i = 0; i < 4; ++i) w = w << 8 | byte();
    return w;
  }
  std::string_view bytes(std::size_t count) {
    if (count > size) count = size;
    std::string_view taken(reinterpret_cast<const char*>(data), count);
    data += count, size -= count;
    return taken;
  }
};

// write_records and write_text_record take braced lists: one instance for each length.
template <std::size_t... I>
void write_items(const roof::EditItem* items, std::index_sequence<I...>) {
  roof::write_records(roof::console_channel(), 0, {items[I]...});
}
template <std::size_t N>
void write_edit_list(const roof::EditItem* items) {
  write_items(items, std::make_index_sequence<N>{});
}
template <std::size_t... N>
constexpr auto edit_list_writers(std::index_sequence<N...>) {
  return std::array<void (*)(const roof::EditItem*), sizeof...(N)>{&write_edit_list<N>...};
}

template <std::size_t... I>
void write_texts(const std::string_view* items, std::index_sequence<I...>) {
  roof::write_text_record({items[I]...});
}
template <std::size_t N>
void write_text(const std::string_view* items) {
  write_texts(items, std::make_index_sequence<N>{});
}
template <std::size_t... N>
constexpr auto text_writers(std::index_sequence<N...>) {
  return std::array<void (*)(const std::string_view*), sizeof...(N)>{&write_text<N>...};
}

roof::EditItem literal(std::string_view text) {
  roof::EditItem item("");
  item.text = text;
  return item;
}

// A random edit list: mostly short literals, some longer than the record buffer.
std::vector<roof::EditItem> edit_list(ByteReader& in) {
  std::vector<roof::EditItem> items;
  std::size_t count = in.byte() % kMaxItems;
  for (std::size_t i = 0; i < count; ++i) {
    switch (in.byte() % 5) {
      case 0:
      case 1: {
        std::uint8_t length = in.byte();
        items.push_back(literal(in.bytes(length & 0x80 ? (length & 0x7f) * 3u : length % 24u)));
        break;
      }
      case 2:
        items.push_back(roof::X(in.byte()));
        break;
      case 3: {
        int w = 1 + in.byte() % 19, d = in.byte() % 10;
        std::uint32_t bits = in.word();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        items.push_back(roof::F(w, d, roof::Real{value}));
        break;
      }
      default:
        items.push_back(roof::kRecordBreak);
        break;
    }
  }
  if (in.byte() & 1) items.push_back(roof::kStayOnLine);
  return items;
}

std::vector<std::string_view> text_items(ByteReader& in) {
  std::vector<std::string_view> items;
  std::size_t count = in.byte() % (kMaxTextItems + 1);
  for (std::size_t i = 0; i < count; ++i) items.push_back(in.bytes(in.byte() % 100u));
  return items;
}

// Everything standard output (a file of its own) has received.
std::string written_to_stdout() {
  platform::console_flush();
  off_t size = lseek(STDOUT_FILENO, 0, SEEK_END);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (size > 0 && pread(STDOUT_FILENO, bytes.data(), bytes.size(), 0) != size) std::abort();
  return bytes;
}

void start_empty_stdout() {
  platform::console_flush();
  if (ftruncate(STDOUT_FILENO, 0) != 0 || lseek(STDOUT_FILENO, 0, SEEK_SET) != 0) std::abort();
}

[[noreturn]] void differ(const std::string& got, const std::string& want) {
  std::size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  std::fprintf(stderr, "console bytes differ from the line model at byte %zu of %zu (model %zu)\n",
               at, got.size(), want.size());
  auto show = [&](const char* name, const std::string& s) {
    std::fprintf(stderr, "  %s:", name);
    for (std::size_t i = at < 16 ? 0 : at - 16; i < s.size() && i < at + 16; ++i)
      std::fprintf(stderr, " %02x", static_cast<unsigned char>(s[i]));
    std::fprintf(stderr, "\n");
  };
  show("written", got);
  show("model  ", want);
  std::abort();
}

}  // namespace

// Standard output goes to a temporary file for the whole run, so each input's bytes can be read
// back.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char path[] = "/tmp/roof-record-fuzz-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0) std::abort();
  close(fd);
  unlink(path);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto kEditListWriters = edit_list_writers(std::make_index_sequence<kMaxItems + 1>{});
  static const auto kTextWriters = text_writers(std::make_index_sequence<kMaxTextItems + 1>{});
  start_empty_stdout();
  roof::console_channel() = roof::Channel{};
  roof_check::LineModel model;
  ByteReader in{data, size};
  for (int op = 0; op < kMaxOperations && !in.done(); ++op) {
    switch (in.byte() % 4) {
      case 0:
      case 1: {
        std::vector<roof::EditItem> items = edit_list(in);
        kEditListWriters[items.size()](items.data());
        model.edit_list(items);
        break;
      }
      case 2: {
        std::vector<std::string_view> items = text_items(in);
        kTextWriters[items.size()](items.data());
        model.text_record(items);
        break;
      }
      default:
        roof::end_open_line();
        model.end_open_line();
        break;
    }
    const roof::Channel& console = roof::console_channel();
    if (console.line_open != model.line_open || console.no_advance != model.no_advance) {
      std::fprintf(stderr, "line state after operation %d: open %d, no advance %d; model %d, %d\n",
                   op, console.line_open, console.no_advance, model.line_open, model.no_advance);
      std::abort();
    }
  }
  std::string got = written_to_stdout();
  if (got != model.written) differ(got, model.written);
  return 0;
}
