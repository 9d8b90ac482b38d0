// Checks append_fixed against the digit-by-digit reference for every finite 32-bit real (or, with
// --sample N, for N values drawn from a fixed seed) in every field the reports print. Exits 1 on
// any difference.
//
//   fixed_field_exhaustive [--sample N] [--seed S] [--threads T]

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "checks/fixed_field_reference.h"
#include "frame/fixed_field.h"

namespace roof_check {
namespace {

struct Field {
  int w, d;
};
// A field's position here is also its index in every array of differences.
constexpr Field kFields[] = {{10, 3}, {9, 3}, {8, 3}, {7, 3}, {7, 4}, {8, 5}};
constexpr int kFieldCount = sizeof kFields / sizeof kFields[0];
constexpr std::size_t kShownDifferences = 10;
// 65536 values, so the full run of 2^32 patterns is handed out in 65536 chunks.
constexpr std::uint64_t kChunk = 1 << 16;  // values handed to a thread at a time

// Without --sample every bit pattern is checked and the seed goes unused. A threads value of 0 is
// replaced in parse_options by the machine's own number.
struct Options {
  bool all = true;
  std::uint64_t sample = 0;
  std::uint64_t seed = 1;
  unsigned threads = 0;
};

// What the threads found, gathered under the lock.
struct Findings {
  std::mutex lock;
  std::uint64_t checked = 0;
  std::uint64_t differences[kFieldCount] = {};
  std::vector<std::string> shown;
};

// Mixes a counter into a well-spread 64-bit value and keeps no state, so a thread can make the
// i-th value without those before it and a seed gives the same sample for any number of threads.
std::uint64_t splitmix64(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9;
  x = (x ^ (x >> 27)) * 0x94d049bb133111eb;
  return x ^ (x >> 31);
}

// The i-th value of a sample: every other one uniform over all bit patterns, the rest with a
// magnitude from 2^-24 to 2^25, where the fields print digits rather than zeros or asterisks.
std::uint32_t sample_bits(std::uint64_t seed, std::uint64_t i) {
  // The seed fills the upper half and i the lower, so seeds below 2^32 start 2^32 counters apart
  // and samples up to that size share none.
  std::uint64_t r = splitmix64(seed * 0x100000000ull + i);
  std::uint32_t bits = static_cast<std::uint32_t>(r);
  if (i % 2 == 1) {
    // Biased exponents 103 to 151, which are 2^-24 to 2^24 with the bias of 127 taken off; the
    // significand carries the last one to just below 2^25. The upper half of r picks the exponent,
    // as the lower half already gives the sign and significand that the mask keeps.
    std::uint32_t biased = 103 + static_cast<std::uint32_t>((r >> 32) % 49);
    bits = (bits & 0x807fffffu) | biased << 23;
  }
  return bits;
}

bool is_finite_pattern(std::uint32_t bits) {
  // An exponent field of all ones marks the infinities and NaNs.
  return (bits >> 23 & 0xff) != 0xff;
}

std::string describe(std::uint32_t bits, float x, const Field& f, const std::string& got,
                     const std::string& want) {
  char line[160];
  // Nine significant digits are enough to tell any two 32-bit reals apart.
  std::snprintf(line, sizeof line, "  %08x (%.9g) F%d.%d: append_fixed \"%s\", reference \"%s\"",
                bits, static_cast<double>(x), f.w, f.d, got.c_str(), want.c_str());
  return line;
}

// Checks the values [begin, end) of the run: bit patterns themselves, or sample indexes.
void check_range(const Options& options, std::uint64_t begin, std::uint64_t end,
                 Findings& findings) {
  // Gathered locally and merged at the end, so the lock is taken once for a range and not for each
  // value.
  std::uint64_t checked = 0, differences[kFieldCount] = {};
  std::vector<std::string> shown;
  std::string got;
  for (std::uint64_t i = begin; i < end; ++i) {
    std::uint32_t bits = options.all ? static_cast<std::uint32_t>(i) : sample_bits(options.seed, i);
    if (!is_finite_pattern(bits)) continue;
    float x;
    std::memcpy(&x, &bits, sizeof x);
    // The exact digits do not depend on the field, so one expansion serves all the fields below.
    ExactDecimal exact = exact_decimal(x);
    ++checked;
    for (int k = 0; k < kFieldCount; ++k) {
      got.clear();
      roof::append_fixed(got, x, kFields[k].w, kFields[k].d);
      std::string want = reference_fixed(exact, kFields[k].w, kFields[k].d);
      if (got == want) continue;
      ++differences[k];
      // Only the examples are limited; the difference has been counted already.
      if (shown.size() < kShownDifferences)
        shown.push_back(describe(bits, x, kFields[k], got, want));
    }
  }
  std::lock_guard<std::mutex> hold(findings.lock);
  findings.checked += checked;
  for (int k = 0; k < kFieldCount; ++k) findings.differences[k] += differences[k];
  for (std::string& s : shown) {
    // The limit holds again for the whole run, so which examples are shown can depend on the order
    // in which threads finish.
    if (findings.shown.size() < kShownDifferences) findings.shown.push_back(std::move(s));
  }
}

bool parse_options(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Each option takes a value, so an argument with nothing after it is refused before its name
    // is looked at.
    if (i + 1 >= argc) return false;
    std::uint64_t value = std::strtoull(argv[++i], nullptr, 10);
    if (arg == "--sample") {
      options.all = false, options.sample = value;
    } else if (arg == "--seed") {
      options.seed = value;
    } else if (arg == "--threads") {
      options.threads = static_cast<unsigned>(value);
    } else {
      return false;
    }
  }
  // hardware_concurrency may return 0 when the number is unknown, and the run needs at least one
  // thread.
  if (options.threads == 0) options.threads = std::max(1u, std::thread::hardware_concurrency());
  return true;
}

int run(const Options& options) {
  std::uint64_t total = options.all ? 1ull << 32 : options.sample;
  std::atomic<std::uint64_t> next{0};
  Findings findings;
  auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < options.threads; ++t) {
    threads.emplace_back([&] {
      // fetch_add gives each chunk to one thread only. The last chunk is cut at total: a sample of
      // 100000 is checked as 0 to 65535 and 65536 to 99999.
      for (std::uint64_t begin; (begin = next.fetch_add(kChunk)) < total;)
        check_range(options, begin, std::min(begin + kChunk, total), findings);
    });
  }
  // After the joins no thread writes to findings, so the totals below are read without the lock.
  for (std::thread& t : threads) t.join();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  // Counts pairs of value and field: a value that differs in two fields adds 2.
  std::uint64_t differences = 0;
  for (std::uint64_t n : findings.differences) differences += n;
  if (options.all) {
    std::printf("Fw.d check: every finite 32-bit value\n");
  } else {
    std::printf("Fw.d check: %llu sampled bit patterns, seed %llu\n",
                static_cast<unsigned long long>(options.sample),
                static_cast<unsigned long long>(options.seed));
  }
  // Infinities and NaNs are left out, so a full run reports 2^32 - 2^24 = 4278190080 values.
  std::printf("values checked: %llu, in each of",
              static_cast<unsigned long long>(findings.checked));
  for (const Field& f : kFields) std::printf(" F%d.%d", f.w, f.d);
  std::printf("\ndifferences: %llu (", static_cast<unsigned long long>(differences));
  for (int k = 0; k < kFieldCount; ++k) {
    std::printf("%sF%d.%d %llu", k ? ", " : "", kFields[k].w, kFields[k].d,
                static_cast<unsigned long long>(findings.differences[k]));
  }
  std::printf(")\n");
  for (const std::string& s : findings.shown) std::printf("%s\n", s.c_str());
  std::printf("threads: %u, wall time: %.1f s\n", options.threads, seconds);
  return differences == 0 ? 0 : 1;
}

}  // namespace
}  // namespace roof_check

int main(int argc, char** argv) {
  roof_check::Options options;
  if (!roof_check::parse_options(argc, argv, options)) {
    std::fprintf(stderr, "usage: %s [--sample N] [--seed S] [--threads T]\n", argv[0]);
    // Kept apart from 1, which means that differences were found.
    return 2;
  }
  return roof_check::run(options);
}
