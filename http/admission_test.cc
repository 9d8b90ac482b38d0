#include "http/admission.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/page_request_head.h"

namespace roof::http {
namespace {

// A key's check as a program gives it: the cookie "key=right" lets a request in, the address
// "?key=right" too, with the cookie handed out.
Admission check_key(const RequestHead& head) {
  if (head.target.ends_with("?key=right")) return {{}, "key=right"};
  if (head.cookie == "key=right") return {};
  return {{401, "key_needed", "this server needs its key"}, ""};
}

const AdmissionPolicy kPolicy{"roofs-pc", check_key};
const Arrival kArrival{boost::asio::ip::make_address("127.0.0.1"), 8470};

// A computation as the page sends it, with its key: every rule passed.
RequestHead page_post() {
  RequestHead head = roof_test::page_post();
  head.cookie = "key=right";
  ++head.fields;
  return head;
}

void foreign_host(RequestHead& h) {
  h.host = "evil.example:8470";
  h.origin = "http://evil.example:8470";  // as a rebinding page sends it, of its own origin
}
void other_port(RequestHead& h) {
  h.host = "127.0.0.1:8471";
}
void foreign_origin(RequestHead& h) {
  h.origin = "http://evil.example";
}
void cross_site(RequestHead& h) {
  h.has_origin = false, h.sec_fetch_site = "cross-site";
}
void form_text(RequestHead& h) {
  h.content_type = "text/plain";
}
void no_key(RequestHead& h) {
  h.cookie = "";
}
void wrong_key(RequestHead& h) {
  h.cookie = "key=wrong";
}

TEST(Admission, ARequestThatFailsTwoRulesGetsTheRefusalOfTheFirst) {
  using Change = void (*)(RequestHead&);
  struct Case {
    const char* name;
    Change first, second;
    int status;
    const char* code;
  };
  const Case cases[] = {
      {"a foreign Host without the key", foreign_host, no_key, 403, "foreign_host"},
      {"another port with a wrong key", other_port, wrong_key, 403, "foreign_host"},
      {"a foreign Host from a foreign origin", foreign_host, foreign_origin, 403, "foreign_host"},
      {"a foreign Host with a form's text", foreign_host, form_text, 403, "foreign_host"},
      {"a foreign origin without the key", foreign_origin, no_key, 403, "foreign_origin"},
      {"another site without the key", cross_site, no_key, 403, "foreign_origin"},
      {"a foreign origin with a form's text", foreign_origin, form_text, 403, "foreign_origin"},
      {"a form's text without the key", form_text, no_key, 415, "not_json"},
      {"a form's text with a wrong key", form_text, wrong_key, 415, "not_json"},
  };
  for (const Case& c : cases) {
    // Either change made first: the order is the rules', not the request's.
    for (bool swapped : {false, true}) {
      RequestHead head = page_post();
      (swapped ? c.second : c.first)(head);
      (swapped ? c.first : c.second)(head);
      Admission admission = admit(kPolicy, head, kArrival, true);
      EXPECT_EQ(admission.refusal.status, c.status) << c.name << ": " << admission.refusal.reason;
      EXPECT_EQ(admission.refusal.code, c.code) << c.name;
      EXPECT_EQ(admission.set_cookie, "") << c.name;
    }
  }
  // Each rule alone, so that every pair above is a pair of refusals.
  for (Change change :
       {foreign_host, other_port, foreign_origin, cross_site, form_text, no_key, wrong_key}) {
    RequestHead head = page_post();
    change(head);
    EXPECT_NE(admit(kPolicy, head, kArrival, true).refusal.status, 0);
  }
  EXPECT_EQ(admit(kPolicy, page_post(), kArrival, true).refusal.status, 0);
}

TEST(Admission, AHostOfAnotherMachineOrPortIsRefused) {
  for (const char* host : {"evil.example:8470", "127.0.0.1:8471", "1.2.3.4:8470",
                           "127.0.0.1" /* port 80, which this server is not on */, "",
                           "127.0.0.1:8470:1", "[::1]:8470" /* reached by IPv4 */}) {
    RequestHead head = page_post();
    head.host = host;
    head.origin = "";
    head.has_origin = false;
    Admission admission = admit(kPolicy, head, kArrival, true);
    EXPECT_EQ(admission.refusal.status, 403) << host;
    EXPECT_EQ(admission.refusal.code, "foreign_host") << host;
    EXPECT_NE(admission.refusal.reason.find("Host"), std::string::npos) << host;
  }
  for (const char* host : {"127.0.0.1:8470", "localhost:8470", "ROOFS-PC:8470", "roofs-pc.:8470"}) {
    RequestHead head = page_post();
    head.host = host;
    head.has_origin = false;
    EXPECT_EQ(admit(kPolicy, head, kArrival, true).refusal.status, 0) << host;
  }
}

TEST(Admission, WhoAsksIsCheckedOnAPathThatIsNotServedAsOnOneThatIs) {
  // Not served: no body is taken, so its media type is not asked for; who sends it still is.
  RequestHead text = page_post();
  form_text(text);
  no_key(text);
  EXPECT_EQ(admit(kPolicy, text, kArrival, false).refusal.code, "key_needed");
  RequestHead foreign = page_post();
  foreign_origin(foreign);
  no_key(foreign);
  EXPECT_EQ(admit(kPolicy, foreign, kArrival, false).refusal.code, "foreign_origin");
  // A request that reads is asked for no origin, and still for its Host and its key.
  RequestHead read = page_post();
  read.method = "GET";
  foreign_origin(read);
  EXPECT_EQ(admit(kPolicy, read, kArrival, true).refusal.status, 0);
  no_key(read);
  EXPECT_EQ(admit(kPolicy, read, kArrival, true).refusal.code, "key_needed");
  foreign_host(read);
  EXPECT_EQ(admit(kPolicy, read, kArrival, true).refusal.code, "foreign_host");
}

TEST(Admission, TheKeysCheckDecidesLastAndMayHandOutItsCookie) {
  RequestHead keyed = page_post();
  keyed.method = "GET";
  keyed.target = "/?key=right";
  no_key(keyed);
  Admission admission = admit(kPolicy, keyed, kArrival, true);
  EXPECT_EQ(admission.refusal.status, 0);
  EXPECT_EQ(admission.set_cookie, "key=right");
  // Without a key's check, every request that passes the Host and the origin is let in.
  RequestHead none = page_post();
  no_key(none);
  EXPECT_EQ(admit({"roofs-pc", nullptr}, none, kArrival, true).refusal.status, 0);
  other_port(none);
  EXPECT_EQ(admit({"roofs-pc", nullptr}, none, kArrival, true).refusal.code, "foreign_host");
}

}  // namespace
}  // namespace roof::http
