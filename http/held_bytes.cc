/*
 * Shares are added to one atomic counter by compare-and-swap, and the token that last holds the
 * counter's pointer subtracts them.
 */
#include "http/held_bytes.h"

#include <utility>

namespace roof::http {

HeldBytes::HeldBytes(HeldBytes&& other) noexcept
    : held_(std::exchange(other.held_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

HeldBytes& HeldBytes::operator=(HeldBytes&& other) noexcept {
  if (this != &other) {
    HeldBytes ended(std::move(*this));  // gives this share back as it ends
    held_ = std::exchange(other.held_, nullptr);
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

HeldBytes::~HeldBytes() {
  // Null after a move, so a share is subtracted once.
  if (held_ != nullptr) *held_ -= bytes_;
}

std::optional<HeldBytes> ByteBound::hold(std::size_t bytes) {
  std::size_t held = held_.load();
  do {
    // Written without held + bytes, which could wrap; retested with the reloaded count after a
    // failed exchange.
    if (bytes > most_ || held > most_ - bytes) return std::nullopt;
  } while (!held_.compare_exchange_weak(held, held + bytes));
  return HeldBytes(held_, bytes);
}

}  // namespace roof::http
