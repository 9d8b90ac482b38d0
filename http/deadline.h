// A connection's deadline, on one timer: when it passes, the socket's pending read or write is
// cancelled, so that its handler ends and may answer 408; and when that operation has still not
// ended a moment later, the socket is closed, which ends every operation on it. Wine leaves a
// receive pending through its cancel while the socket has unread bytes.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <memory>

namespace roof::http {

class Deadline {
 public:
  using Clock = boost::asio::steady_timer::clock_type;

  explicit Deadline(boost::asio::ip::tcp::socket& socket,
                    Clock::duration grace = std::chrono::seconds(1))
      : socket_(socket), timer_(socket.get_executor()), grace_(grace) {}

  // Watches the deadlines for as long as `owner`, which holds the socket, lives and the socket is
  // open. Call once.
  void watch(std::weak_ptr<void> owner);

  // The deadline `after` from now, in place of any other.
  void set(Clock::duration after);
  // No deadline, while the connection waits on no operation of the socket's.
  void clear();
  // True once the deadline set has passed: the operation that ends now was cut by it.
  bool passed() const { return ends_ <= Clock::now(); }

 private:
  void wait(std::weak_ptr<void> owner);

  boost::asio::ip::tcp::socket& socket_;
  boost::asio::steady_timer timer_;
  Clock::duration grace_;
  Clock::time_point ends_ = Clock::time_point::max();
};

}  // namespace roof::http
