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
    std::string code = "";  // of a refusal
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
      {"GET", "/main.js", "", false, false, "key_needed"},
      {"GET", "/api/shapes", "roofweb_key=" + kOther, false, false, "key_needed"},
      {"GET", "/api/shapes", "roofweb_key=" + kKey.substr(1), false, false, "key_needed"},
      {"GET", "/api/shapes", "roofweb_key=" + kKey + "0", false, false, "key_needed"},
      {"GET", "/api/shapes", "other_roofweb_key=" + kKey, false, false, "key_needed"},
      {"GET", "/api/shapes", "roofweb_key", false, false, "key_needed"},
      {"POST", "/", "", false, false, "key_needed"},
      {"GET", "/no-such-file", "", false, false, "key_needed"},
      {"GET", "/api/estimates?q=roofweb_key=" + kKey, "", false, false, "key_needed"},
      // A wrong key in the address is told, cookie or not; the right one is not taken as a name.
      {"GET", "/?key=" + kOther, "", false, false, "key_wrong"},
      {"GET", "/?key=" + kOther, "roofweb_key=" + kKey, false, false, "key_wrong"},
      {"GET", "/?key=", "", false, false, "key_wrong"},
      {"GET", "/?" + kKey, "", true, false},
      {"GET", "/?roofweb_key=" + kKey, "", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.target + " Cookie: " + c.cookie);
    Access access = check_access(c.method, c.target, c.cookie, kKey);
    EXPECT_EQ(access.allowed, c.allowed);
    EXPECT_EQ(access.set_cookie, c.set_cookie);
    EXPECT_EQ(access.reason.empty(), c.allowed) << access.reason;
    EXPECT_EQ(access.code, c.code);
    // Without a key every request is let in: loopback, as ever.
    Access open = check_access(c.method, c.target, c.cookie, "");
    EXPECT_TRUE(open.allowed);
    EXPECT_FALSE(open.set_cookie);
  }
}

// The key's check as the server's admission runs it, on the request's head.
TEST(AccessKey, TheServersKeyCheckRefusesWithTheCodeAndHandsOutTheCookie) {
  EXPECT_FALSE(key_check("")) << "a server without a key checks none";
  http::KeyCheck check = key_check(kKey);
  ASSERT_TRUE(check);
  auto head = [](const char* method, const std::string& target, const std::string& cookie) {
    http::RequestHead head;
    head.method = method, head.target = target, head.cookie = cookie;
    return head;
  };
  std::string target, cookie;  // the views of the head are of these
  http::Admission needed = check(head("GET", target = "/main.js", cookie = ""));
  EXPECT_EQ(needed.refusal.status, 401);
  EXPECT_EQ(needed.refusal.code, "key_needed");
  EXPECT_FALSE(needed.refusal.reason.empty());
  http::Admission wrong = check(head("GET", target = "/?key=" + kOther, cookie = ""));
  EXPECT_EQ(wrong.refusal.status, 401);
  EXPECT_EQ(wrong.refusal.code, "key_wrong");
  EXPECT_EQ(wrong.set_cookie, "");
  http::Admission keyed = check(head("GET", target = "/?key=" + kKey, cookie = ""));
  EXPECT_EQ(keyed.refusal.status, 0);
  EXPECT_EQ(keyed.set_cookie, key_cookie(kKey));
  http::Admission kept = check(head("POST", target = "/x", cookie = "roofweb_key=" + kKey));
  EXPECT_EQ(kept.refusal.status, 0);
  EXPECT_EQ(kept.set_cookie, "") << "the cookie is handed out once, by the keyed address";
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
