#include "http/deadline.h"

namespace roof::http {

void Deadline::watch(std::weak_ptr<void> owner) {
  timer_.expires_at(ends_);
  wait(std::move(owner));
}

void Deadline::set(Clock::duration after) {
  ends_ = Clock::now() + after;
  // A later end is taken up when the timer wakes at the one before: only an earlier one moves the
  // timer now. Each move is a change of the system's timer, a call on every request otherwise.
  if (ends_ < timer_.expiry()) timer_.expires_at(ends_);
}

void Deadline::clear() {
  ends_ = Clock::time_point::max();
}

void Deadline::wait(std::weak_ptr<void> owner) {
  timer_.async_wait([this, owner = std::move(owner)](boost::system::error_code) {
    std::shared_ptr<void> alive = owner.lock();
    if (!alive || !socket_.is_open()) return;
    boost::system::error_code ignored;
    if (ends_ > Clock::now()) {
      timer_.expires_at(ends_);  // a later deadline than the timer's, or none
    } else if (timer_.expiry() <= ends_) {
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
