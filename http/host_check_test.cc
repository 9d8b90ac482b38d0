#include "http/host_check.h"

#include <gtest/gtest.h>

namespace roof::http {
namespace {

using boost::asio::ip::make_address;

// True when the Host field `host` names this machine.
bool is_own_host(std::string_view host, std::string_view machine_name,
                 const boost::asio::ip::address& reached) {
  std::optional<HostField> field = read_host(host);
  return field && is_own_host(*field, machine_name, reached);
}

// A Host, and the address of this machine that its request came to.
struct Case {
  const char* host;
  const char* reached;
};

TEST(HostCheck, TheMachinesOwnNamesAndTheAddressThatTheRequestCameTo) {
  for (const Case& c : std::initializer_list<Case>{
           {"127.0.0.1:8470", "127.0.0.1"},
           {"127.0.0.1", "127.0.0.1"},
           {"localhost:8470", "127.0.0.1"},
           {"LocalHost", "::1"},
           {"localhost.:1", "127.0.0.1"},
           {"[::1]:8470", "::1"},
           {"[::1]", "::1"},
           {"[0:0:0:0:0:0:0:1]:8470", "::1"},
           {"192.168.1.20:8470", "192.168.1.20"},
           {"[fd00::20]:8470", "fd00::20"},
           // An IPv4 client of a server on "::" comes to an address that maps its own.
           {"192.168.1.20:8470", "::ffff:192.168.1.20"},
           {"roofs-pc:8470", "192.168.1.20"},
           {"ROOFS-PC", "127.0.0.1"}})
    EXPECT_TRUE(is_own_host(c.host, "roofs-pc", make_address(c.reached))) << c.host;
}

TEST(HostCheck, OtherNamesAndAddressesAreRefused) {
  for (const char* host : {"", "evil.example:8470", "evil.example", "127.0.0.1.evil.example:8470",
                           "localhost.evil.example", "roofs-pc.evil.example", "1.2.3:80",
                           "256.1.1.1", "1.2.3.4.5", "127.0.0.1:port", "127.0.0.1:", "[::1",
                           "[::1]x", "[evil.example]:80", "localhost:8470:1", "[127.0.0.1]:8470"})
    EXPECT_FALSE(is_own_host(host, "roofs-pc", make_address("127.0.0.1"))) << host;
  // Addresses of other machines, or of this one but not the one the request came to.
  for (const Case& c : std::initializer_list<Case>{{"1.2.3.4:8470", "127.0.0.1"},
                                                   {"[1:2]:8470", "::1"},
                                                   {"[1:2::]:8470", "::1"},
                                                   {"127.0.0.2:8470", "127.0.0.1"},
                                                   {"[::1]:8470", "127.0.0.1"},
                                                   {"127.0.0.1:8470", "::1"},
                                                   {"192.168.1.21:8470", "192.168.1.20"},
                                                   {"127.0.0.1:8470", "192.168.1.20"},
                                                   {"0.0.0.0:8470", "127.0.0.1"}})
    EXPECT_FALSE(is_own_host(c.host, "roofs-pc", make_address(c.reached))) << c.host;
  // A machine without a name allows no empty name.
  EXPECT_FALSE(is_own_host(":8470", "", make_address("127.0.0.1")));
  // Only ASCII letters match in either case: the bytes of a UTF-8 name are compared as they are.
  EXPECT_FALSE(is_own_host("B\xC3\x9CRO-PC", "b\xC3\xBCro-pc", make_address("127.0.0.1")));
  EXPECT_FALSE(is_own_host("roofs@pc", "roofs`pc", make_address("127.0.0.1")));
}

TEST(HostCheck, TheHostsPort) {
  struct Case {
    const char* host;
    std::optional<unsigned> port;  // none: no Host field
  };
  for (const Case& c : std::initializer_list<Case>{{"127.0.0.1:8470", 8470},
                                                   {"[::1]:8470", 8470},
                                                   {"[::1]", 80},
                                                   {"roofs-pc", 80},
                                                   {"roofs-pc:0", 0},
                                                   {"roofs-pc:65535", 65535},
                                                   {"roofs-pc:08470", 8470},
                                                   {"roofs-pc:99999", std::nullopt},
                                                   {"roofs-pc:65536", std::nullopt},
                                                   {"roofs-pc:008470", std::nullopt},
                                                   {"roofs-pc:+80", std::nullopt},
                                                   {"roofs-pc:-80", std::nullopt},
                                                   {"roofs-pc: 80", std::nullopt},
                                                   {"roofs-pc:", std::nullopt},
                                                   {"[::1]:", std::nullopt},
                                                   {"[::1]80", std::nullopt}}) {
    std::optional<HostField> field = read_host(c.host);
    ASSERT_EQ(field.has_value(), c.port.has_value()) << c.host;
    if (field) {
      EXPECT_EQ(field->port, *c.port) << c.host;
    }
  }
  // The name without the brackets of an address, or the dot that may end a name.
  EXPECT_EQ(read_host("[fd00::20]:8470")->name, "fd00::20");
  EXPECT_TRUE(read_host("[fd00::20]:8470")->bracketed);
  EXPECT_EQ(read_host("roofs-pc.:8470")->name, "roofs-pc");
  EXPECT_FALSE(read_host("roofs-pc.:8470")->bracketed);
}

}  // namespace
}  // namespace roof::http
