#include "http/deadline.h"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/read.hpp>
#include <optional>

namespace roof::http {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;

// A connection of this process's own on loopback: the server's end under its deadline, and the
// client's, which sends nothing.
struct Connected {
  asio::io_context io;
  tcp::socket server{io}, client{io};
  std::shared_ptr<int> owner = std::make_shared<int>(0);  // stands for the connection
  char byte = 0;

  Connected() {
    tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
    client.connect(acceptor.local_endpoint());
    acceptor.accept(server);
  }

  // Reads a byte that never comes; `ended` is set to its error when the read ends.
  void read(std::optional<boost::system::error_code>& ended) {
    asio::async_read(server, asio::buffer(&byte, 1),
                     [&ended](boost::system::error_code error, std::size_t) { ended = error; });
  }
};

// The server's end under a deadline of that grace, which watches the connection.
struct Watched : Connected {
  Deadline deadline;

  explicit Watched(Deadline::Clock::duration grace) : deadline(server, grace) {
    deadline.watch(owner);
  }
};

// The same with a read on it of a byte that never comes: `ended` is set to its error when the read
// ends.
struct Reading : Watched {
  std::optional<boost::system::error_code> ended;

  explicit Reading(Deadline::Clock::duration grace) : Watched(grace) { read(ended); }
};

TEST(Deadline, APassedDeadlineCutsThePendingReadAndLeavesTheSocketToAnswer) {
  Reading c(10s);
  c.deadline.set(30ms);
  c.io.run_for(15ms);
  EXPECT_FALSE(c.ended) << "cut before its deadline";
  EXPECT_FALSE(c.deadline.passed());
  c.io.run_for(100ms);
  ASSERT_TRUE(c.ended);
  EXPECT_EQ(*c.ended, asio::error::operation_aborted);
  EXPECT_TRUE(c.deadline.passed());
  EXPECT_TRUE(c.server.is_open()) << "closed before the handler could answer";
}

TEST(Deadline, ADeadlineSetAnewOrClearedCutsNothingBeforeItsTime) {
  Reading c(10s);
  c.deadline.set(100ms);
  c.io.run_for(20ms);
  c.deadline.set(400ms);  // the next step's, from now
  c.io.run_for(150ms);
  EXPECT_FALSE(c.ended) << "cut at the deadline that was replaced";
  c.deadline.clear();
  c.io.run_for(350ms);
  EXPECT_FALSE(c.ended) << "cut while no deadline was set";
  EXPECT_FALSE(c.deadline.passed());
  c.deadline.set(10ms);
  c.io.run_for(100ms);
  EXPECT_TRUE(c.ended);
}

TEST(Deadline, AnEarlierDeadlineSetAfterALaterOneCutsAtItsOwnTime) {
  Reading c(10s);
  c.deadline.set(30s);  // a write's
  c.io.run_for(10ms);
  c.deadline.set(30ms);  // then a lingering close's
  c.io.run_for(200ms);
  ASSERT_TRUE(c.ended);
  EXPECT_EQ(*c.ended, asio::error::operation_aborted);
}

TEST(Deadline, ASocketLeftAfterItsCutWithNoDeadlineSetIsClosedAMomentLater) {
  Watched c(30ms);
  // A handler that takes the cut for no end, and sets no deadline: as a receive that Wine leaves
  // pending through its cancel.
  c.deadline.set(10ms);
  c.io.run_for(25ms);
  EXPECT_TRUE(c.server.is_open()) << "closed before the moment after the cut";
  c.io.run_for(100ms);
  EXPECT_FALSE(c.server.is_open());
}

TEST(Deadline, ADeadlineSetAfterTheCutKeepsTheSocketOpen) {
  Watched c(30ms);
  c.deadline.set(10ms);
  c.io.run_for(20ms);
  ASSERT_TRUE(c.deadline.passed());
  c.deadline.set(10s);  // the 408 on its way out
  c.io.run_for(100ms);
  EXPECT_TRUE(c.server.is_open());
  EXPECT_FALSE(c.deadline.passed());
}

TEST(Deadline, NothingIsCutOnceItsOwnerHasEnded) {
  Reading c(10ms);
  c.deadline.set(10ms);
  c.owner.reset();
  c.io.run_for(100ms);
  EXPECT_FALSE(c.ended);
  EXPECT_TRUE(c.server.is_open());
}

}  // namespace
}  // namespace roof::http
