#include "web/access_key.h"

#include <gtest/gtest.h>

#include <string>

namespace roof::web {
namespace {

const std::string kKey(64, 'a');
const std::string kOther = std::string(63, 'a') + "b";  // one digit off, at the end

TEST(AccessKey, WhoMayUseAKeyedServer) {
  struct Case {
    const char* method;
    std::string target, cookie;
    bool allowed, set_cookie;
  };
  const Case cases[] = {
      // The page opened by its keyed address: let in, and the cookie handed out.
      {"GET", "/?key=" + kKey, "", true, true},
      {"GET", "/index.html?lang=ja&key=" + kKey, "", true, true},
      {"GET", "/?key=" + kOther + "&key=" + kKey, "", true, true},
      // Every later request by its cookie, among the other cookies of the machine's name.
      {"GET", "/main.js", "roofweb_key=" + kKey, true, false},
      {"POST", "/api/shapes/CONEFULL/rows", "theme=dark; roofweb_key=" + kKey + "; x=1", true,
       false},
      {"DELETE", "/api/estimates/7", " roofweb_key = " + kKey + " ", true, false},
      // The bare page, so that the browser shows it and it asks for the keyed address.
      {"GET", "/", "", true, false},
      {"GET", "/?from=intranet", "roofweb_key=" + kOther, true, false},
      {"GET", "/index.html", "", true, false},
      // Nothing else without the key.
      {"GET", "/main.js", "", false, false},
      {"GET", "/api/shapes", "roofweb_key=" + kOther, false, false},
      {"GET", "/api/shapes", "roofweb_key=" + kKey.substr(1), false, false},
      {"GET", "/api/shapes", "roofweb_key=" + kKey + "0", false, false},
      {"GET", "/api/shapes", "other_roofweb_key=" + kKey, false, false},
      {"GET", "/api/shapes", "roofweb_key", false, false},
      {"POST", "/", "", false, false},
      {"GET", "/no-such-file", "", false, false},
      {"GET", "/api/estimates?q=roofweb_key=" + kKey, "", false, false},
      // A wrong key in the address is told, cookie or not; the right one is not taken as a name.
      {"GET", "/?key=" + kOther, "", false, false},
      {"GET", "/?key=" + kOther, "roofweb_key=" + kKey, false, false},
      {"GET", "/?key=", "", false, false},
      {"GET", "/?" + kKey, "", true, false},
      {"GET", "/?roofweb_key=" + kKey, "", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.target + " Cookie: " + c.cookie);
    Access access = check_access(c.method, c.target, c.cookie, kKey);
    EXPECT_EQ(access.allowed, c.allowed);
    EXPECT_EQ(access.set_cookie, c.set_cookie);
    EXPECT_EQ(access.reason.empty(), c.allowed) << access.reason;
    // Without a key every request is let in: loopback, as ever.
    Access open = check_access(c.method, c.target, c.cookie, "");
    EXPECT_TRUE(open.allowed);
    EXPECT_FALSE(open.set_cookie);
  }
}

TEST(AccessKey, TheCookieStaysWithThisServersPagesAlone) {
  EXPECT_EQ(key_cookie(kKey), "roofweb_key=" + kKey + "; HttpOnly; SameSite=Strict; Path=/");
}

TEST(AccessKey, KeysCompareWhole) {
  EXPECT_TRUE(same_key(kKey, kKey));
  EXPECT_TRUE(same_key("", ""));
  std::string first_off = kKey;
  first_off[0] = 'b';
  for (const std::string& other :
       {kOther, first_off, kKey.substr(1), kKey + "a", std::string(), std::string(64, 'A')})
    EXPECT_FALSE(same_key(kKey, other)) << other;
}

TEST(AccessKey, TheKeysTextIsHexOfItsBytes) {
  EXPECT_EQ(key_text(std::string("\x00\x0f\xa5\xff", 4)), "000fa5ff");
  std::string bytes;
  for (int i = 0; i < 32; ++i) bytes += static_cast<char>(i * 8 + 7);
  std::string text = key_text(bytes);
  EXPECT_TRUE(is_key_text(text)) << text;
  for (const std::string& wrong : {text.substr(1), text + "0", std::string(64, 'A'),
                                   std::string(63, '0') + "g", std::string(63, '0') + " "})
    EXPECT_FALSE(is_key_text(wrong)) << wrong;
}

}  // namespace
}  // namespace roof::web
