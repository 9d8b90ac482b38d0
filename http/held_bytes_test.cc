/*
 * Checks that a share taken from a ByteBound counts against its bound until the share ends.
 * hold(n) gives an optional share, empty when n more bytes would pass the bound, and held() gives
 * the current sum. The tests follow shares through scope ends, moves and competing threads, and
 * each ends with the sum back at zero.
 */
#include "http/held_bytes.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

namespace roof::http {
namespace {

TEST(HeldBytes, SharesWithinTheBoundAreHeldUntilTheirTokensEnd) {
  ByteBound bound(100);
  {
    std::optional<HeldBytes> body = bound.hold(60);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->bytes(), 60u);
    // 60 + 41 = 101 is refused and adds nothing, so 40 more still fit below.
    EXPECT_FALSE(bound.hold(41)) << "past the bound";
    std::optional<HeldBytes> rest = bound.hold(40);
    ASSERT_TRUE(rest) << "up to the bound itself";
    EXPECT_EQ(bound.held(), 100u);
    EXPECT_TRUE(bound.hold(0)) << "nothing more always fits";
  }
  EXPECT_EQ(bound.held(), 0u);
  EXPECT_FALSE(bound.hold(101));
  EXPECT_FALSE(bound.hold(static_cast<std::size_t>(-1))) << "no wrap past the largest size";
  EXPECT_EQ(bound.held(), 0u);
}

TEST(HeldBytes, AMovedShareIsGivenBackOnceByItsLastHolder) {
  ByteBound bound(100);
  HeldBytes answer;
  {
    // The optional ends with this statement; its moved-from share must give nothing back.
    HeldBytes body = std::move(*bound.hold(70));
    HeldBytes moved(std::move(body));
    EXPECT_EQ(body.bytes(), 0u);
    EXPECT_EQ(bound.held(), 70u);
    answer = std::move(moved);  // the connection keeps it past this block
  }
  EXPECT_EQ(bound.held(), 70u);
  EXPECT_EQ(answer.bytes(), 70u);
  // Exchanged for another share: the first one is given back as the second is taken over.
  answer = std::move(*bound.hold(20));
  EXPECT_EQ(bound.held(), 20u);
  answer = HeldBytes();
  EXPECT_EQ(bound.held(), 0u);
}

TEST(HeldBytes, ThreadsTogetherNeverHoldMoreThanTheBound) {
  ByteBound bound(1000);
  std::atomic<bool> past{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        // Three shares make 900 and a fourth would make 1200, so eight threads keep contending.
        std::optional<HeldBytes> share = bound.hold(300);
        if (bound.held() > 1000) past = true;
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_FALSE(past);
  EXPECT_EQ(bound.held(), 0u);
}

}  // namespace
}  // namespace roof::http
