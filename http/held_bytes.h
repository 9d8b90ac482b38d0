// The bytes of bodies and answers that all requests together may hold, and the token by which a
// request holds its share: given back when the token ends, whatever way the request ends.
#pragma once

#include <atomic>
#include <cstddef>
#include <optional>

namespace roof::http {

// A request's share of a ByteBound; moved, it moves the share; ended, it gives the share back.
class HeldBytes {
 public:
  HeldBytes() = default;
  HeldBytes(HeldBytes&& other) noexcept;
  HeldBytes& operator=(HeldBytes&& other) noexcept;
  HeldBytes(const HeldBytes&) = delete;
  HeldBytes& operator=(const HeldBytes&) = delete;
  ~HeldBytes();

  std::size_t bytes() const { return bytes_; }

 private:
  friend class ByteBound;
  HeldBytes(std::atomic<std::size_t>& held, std::size_t bytes) : held_(&held), bytes_(bytes) {}

  std::atomic<std::size_t>* held_ = nullptr;
  std::size_t bytes_ = 0;
};

// The bytes that may be held at one time, by any thread.
class ByteBound {
 public:
  explicit ByteBound(std::size_t most) : most_(most) {}

  // A share of `bytes`, or none when it would pass the bound.
  std::optional<HeldBytes> hold(std::size_t bytes);
  // The bytes held now.
  std::size_t held() const { return held_.load(); }

 private:
  std::atomic<std::size_t> held_{0};
  std::size_t most_;
};

}  // namespace roof::http
