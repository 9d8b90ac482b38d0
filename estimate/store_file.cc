#include "estimate/store_file.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace roof::estimate {
namespace {

constexpr char kMagic[] = "SQLite format 3";  // with its NUL, the first 16 bytes of a database
constexpr std::size_t kHeaderBytes = 100;

std::uint32_t big_endian(const unsigned char* bytes, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
  return value;
}

}  // namespace

std::string refusal_of_file(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::file_status status = fs::status(path, error);
  if (!fs::exists(status)) return {};
  if (!fs::is_regular_file(status)) return path + " is not a file";
  std::uintmax_t size = fs::file_size(path, error);
  if (error) return path + " cannot be read: " + error.message();
  if (size == 0) return {};
  unsigned char header[kHeaderBytes] = {};
  std::ifstream in(path, std::ios::binary);
  in.read(reinterpret_cast<char*>(header), kHeaderBytes);
  std::size_t got = static_cast<std::size_t>(in.gcount());
  if (!in && got == 0) return path + " cannot be read";
  std::size_t compared = std::min(got, sizeof kMagic);
  if (std::memcmp(header, kMagic, compared) != 0) return path + " is not a database";
  if (got < kHeaderBytes) return path + " is a truncated database: its header is cut short";
  std::uint32_t page_size = big_endian(header + 16, 2);
  if (page_size == 1) page_size = 65536;
  std::uint32_t pages = big_endian(header + 28, 4);
  // A database in WAL mode with a journal beside it may be longer in the journal than in its file;
  // SQLite's own check then tells.
  if (fs::file_size(path + "-wal", error) > 0 && !error) return {};
  if (page_size < 512 || size % page_size != 0 || size < std::uintmax_t{pages} * page_size)
    return path + " is a truncated database: " + std::to_string(size) + " bytes where its header " +
           "counts " + std::to_string(std::uintmax_t{pages} * page_size);
  return {};
}

}  // namespace roof::estimate
