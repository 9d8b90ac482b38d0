#include "http/deadline.h"

namespace roof::http {

void Deadline::watch(std::weak_ptr<void> owner) {
  timer_.expires_at(ends_);
  wait(std::move(owner));
}

void Deadline::set(Clock::duration after) {
  ends_ = Clock::now() + after;
  timer_.expires_at(ends_);  // ends the wait for the one before, which then waits for this one
}

void Deadline::clear() {
  ends_ = Clock::time_point::max();
  timer_.expires_at(ends_);
}

void Deadline::wait(std::weak_ptr<void> owner) {
  timer_.async_wait([this, owner = std::move(owner)](boost::system::error_code) {
    std::shared_ptr<void> alive = owner.lock();
    if (!alive || !socket_.is_open()) return;
    boost::system::error_code ignored;
    if (timer_.expiry() > Clock::now()) {
      // Another deadline was set, or the moment after a cut runs.
    } else if (timer_.expiry() == ends_) {
      socket_.cancel(ignored);
      timer_.expires_at(ends_ + grace_);
    } else {
      // The cut operation is still pending, and no deadline was set since: it never ends else.
      socket_.close(ignored);
      return;
    }
    wait(owner);
  });
}

}  // namespace roof::http
