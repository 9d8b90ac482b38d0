#include "web/host_check.h"

#include <gtest/gtest.h>

namespace roof::web {
namespace {

TEST(HostCheck, TheMachinesOwnNamesAndAddresses) {
  for (const char* host :
       {"127.0.0.1:8470", "127.0.0.1", "localhost:8470", "LocalHost", "localhost.:1", "[::1]:8470",
        "[::1]", "192.168.1.20:8470", "roofs-pc:8470", "ROOFS-PC"})
    EXPECT_TRUE(is_own_host(host, "roofs-pc")) << host;
}

TEST(HostCheck, OtherNamesAreRefused) {
  for (const char* host :
       {"", "evil.example:8470", "evil.example", "127.0.0.1.evil.example:8470",
        "localhost.evil.example", "roofs-pc.evil.example", "1.2.3:80", "256.1.1.1", "1.2.3.4.5",
        "127.0.0.1:port", "127.0.0.1:", "[::1", "[::1]x", "[evil.example]:80", "localhost:8470:1"})
    EXPECT_FALSE(is_own_host(host, "roofs-pc")) << host;
  // A machine without a name allows no empty name.
  EXPECT_FALSE(is_own_host(":8470", ""));
  // Only ASCII letters match in either case: the bytes of a UTF-8 name are compared as they are.
  EXPECT_FALSE(is_own_host("B\xC3\x9CRO-PC", "b\xC3\xBCro-pc"));
  EXPECT_FALSE(is_own_host("roofs@pc", "roofs`pc"));
}

}  // namespace
}  // namespace roof::web
