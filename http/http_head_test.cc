#include "http/http_head.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "tests/page_request_head.h"

namespace roof::http {
namespace {

using roof_test::page_post;

// A DELETE as the page sends it: no body, so no media type.
RequestHead page_delete() {
  RequestHead head = page_post();
  head.method = "DELETE";
  head.target = "/api/estimates/7";
  head.has_content_type = false;
  head.content_length_fields = 0;
  head.content_length = "";
  return head;
}

RequestHead page_get(std::string_view target) {
  RequestHead head;
  head.method = "GET";
  head.target = target;
  head.fields = 1;
  head.host_fields = 1;
  head.host = "localhost:8470";
  return head;
}

// True when `head` passes every rule of this file: the head's, its site's, and for a request that
// changes data, those of its origin and its body on a path that takes it. In what order the server
// asks them is the admission's (http/admission_test.cc).
bool passes(const RequestHead& head) {
  return check_head(head).status == 0 && check_site(head).status == 0 &&
         (!changes_data(head.method) || check_computing_request(head).status == 0);
}

TEST(HttpHead, RequestsOfThePageItselfPass) {
  EXPECT_TRUE(passes(page_post()));
  RequestHead json_with_charset = page_post();
  json_with_charset.content_type = " Application/JSON ; charset=utf-8";
  EXPECT_TRUE(passes(json_with_charset));
  RequestHead no_origin = page_post();  // a script on this machine, not a browser
  no_origin.has_origin = false;
  EXPECT_TRUE(passes(no_origin));
  // A request without a body has no media type: a DELETE, with the page's origin or none.
  EXPECT_TRUE(passes(page_delete()));
  RequestHead empty = page_delete();
  empty.has_origin = false, empty.content_length_fields = 1, empty.content_length = "0";
  EXPECT_TRUE(passes(empty));
  EXPECT_TRUE(passes(page_get("/main.js")));
  // A link on another site may open the page, and nothing else.
  RequestHead opened = page_get("/?from=intranet");
  opened.sec_fetch_site = "cross-site";
  opened.sec_fetch_mode = "navigate";
  EXPECT_TRUE(passes(opened));
}

struct Case {
  const char* name;
  std::function<void(RequestHead&)> change;
  int status;
  const char* code;
};

// Each case's change made to the request `start` gives, which `check` must refuse with the case's
// status and code, saying why; `label` begins each failure's message.
void expect_refusals(std::span<const Case> cases, RequestHead (*start)(),
                     Refusal (*check)(const RequestHead&), const std::string& label = "") {
  for (const Case& c : cases) {
    RequestHead head = start();
    c.change(head);
    Refusal refusal = check(head);
    EXPECT_EQ(refusal.status, c.status) << label << c.name << ": " << refusal.reason;
    EXPECT_EQ(refusal.code, c.code) << label << c.name;
    EXPECT_FALSE(refusal.reason.empty()) << label << c.name;
  }
}

TEST(HttpHead, EachRuleOfTheHeadRefusesWithItsStatusAndCode) {
  const Case cases[] = {
      {"too many fields", [](RequestHead& h) { h.fields = 65; }, 431, "head_too_large"},
      {"a head too long", [](RequestHead& h) { h.head_bytes = 16 * 1024 + 1; }, 431,
       "head_too_large"},
      {"a field read once that stands twice", [](RequestHead& h) { h.repeated = "Origin"; }, 400,
       "bad_head"},
      {"no Host", [](RequestHead& h) { h.host_fields = 0, h.host = ""; }, 400, "bad_head"},
      {"two Hosts", [](RequestHead& h) { h.host_fields = 2; }, 400, "bad_head"},
      {"a transfer coding beside chunked",
       [](RequestHead& h) {
         h.content_length_fields = 0, h.has_transfer_encoding = true;
         h.transfer_encoding = "gzip, chunked";
       },
       400, "bad_head"},
      {"two lengths", [](RequestHead& h) { h.content_length_fields = 2; }, 400, "bad_head"},
      {"a length repeated", [](RequestHead& h) { h.content_length = "5,5"; }, 400, "bad_head"},
      {"a length with a sign", [](RequestHead& h) { h.content_length = "+5"; }, 400, "bad_head"},
      {"Content-Length with Transfer-Encoding",
       [](RequestHead& h) { h.has_transfer_encoding = true, h.transfer_encoding = "chunked"; }, 400,
       "bad_head"},
      {"a compressed body",
       [](RequestHead& h) { h.has_content_encoding = true, h.content_encoding = "gzip"; }, 415,
       "encoded_body"},
  };
  expect_refusals(cases, page_post, check_head);
}

TEST(HttpHead, EachRuleOfWhoSendsARequestThatComputesRefusesWithItsStatusAndCode) {
  const Case cases[] = {
      {"a script of another site",
       [](RequestHead& h) { h.sec_fetch_site = "cross-site", h.has_origin = false; }, 403,
       "foreign_origin"},
      {"a foreign origin", [](RequestHead& h) { h.origin = "http://evil.example"; }, 403,
       "foreign_origin"},
      {"a page of this machine on another port",
       [](RequestHead& h) { h.origin = "http://127.0.0.1:3000"; }, 403, "foreign_origin"},
      {"a sandboxed page", [](RequestHead& h) { h.origin = "null"; }, 403, "foreign_origin"},
      {"a form's plain text", [](RequestHead& h) { h.content_type = "text/plain"; }, 415,
       "not_json"},
      {"no media type", [](RequestHead& h) { h.has_content_type = false; }, 415, "not_json"},
      {"JSON as a prefix", [](RequestHead& h) { h.content_type = "application/jsonx"; }, 415,
       "not_json"},
  };
  expect_refusals(cases, page_post, check_computing_request);
  const Case bodiless[] = {
      {"a foreign origin", [](RequestHead& h) { h.origin = "http://evil.example"; }, 403,
       "foreign_origin"},
      {"a page of this machine on another port",
       [](RequestHead& h) { h.origin = "http://127.0.0.1:3000"; }, 403, "foreign_origin"},
      {"another site", [](RequestHead& h) { h.sec_fetch_site = "cross-site"; }, 403,
       "foreign_origin"},
      {"a site of the same domain", [](RequestHead& h) { h.sec_fetch_site = "same-site"; }, 403,
       "foreign_origin"},
      {"a body in chunks without its media type",
       [](RequestHead& h) { h.has_transfer_encoding = true, h.transfer_encoding = "chunked"; }, 415,
       "not_json"},
      {"a body without its media type",
       [](RequestHead& h) { h.content_length_fields = 1, h.content_length = "2"; }, 415,
       "not_json"},
  };
  expect_refusals(bodiless, page_delete, check_computing_request, "DELETE: ");
  // A route that takes an image's bytes takes them as its own media type alone, which a foreign
  // page's form cannot send either; JSON is refused there with that route's own code.
  const BodyType png = {"image/png", "not_png"};
  RequestHead seal = page_post();
  seal.target = "/api/office/seal";
  seal.content_type = "image/png";
  EXPECT_EQ(check_computing_request(seal, png).status, 0);
  EXPECT_EQ(check_computing_request(seal).code, "not_json");
  for (const char* type : {"application/json", "text/plain", "image/pngx", "image/jpeg"}) {
    seal.content_type = type;
    Refusal refusal = check_computing_request(seal, png);
    EXPECT_EQ(refusal.status, 415) << type;
    EXPECT_EQ(refusal.code, "not_png") << type;
    EXPECT_EQ(refusal.reason, "the body must be sent as image/png") << type;
  }
  RequestHead image = page_get("/main.js");  // <img src> on a foreign page
  image.sec_fetch_site = "cross-site";
  image.sec_fetch_mode = "no-cors";
  EXPECT_EQ(check_site(image).code, "foreign_origin");
}

// Every request that changes data, with or without a body, comes from the page of this server.
TEST(HttpHead, RequestsThatChangeDataComeFromThePageItself) {
  struct Case {
    const char* method;
    std::function<void(RequestHead&)> change;
    int status;
  };
  auto origin = [](const char* value) {
    return [value](RequestHead& h) { h.has_origin = true, h.origin = value; };
  };
  auto site = [](const char* value) {
    return [value](RequestHead& h) { h.has_origin = false, h.sec_fetch_site = value; };
  };
  auto no_body = [](RequestHead& h) {
    h.has_content_type = false, h.content_length_fields = 0, h.has_origin = false;
    h.sec_fetch_site = "";
  };
  const Case cases[] = {
      {"PUT", [](RequestHead&) {}, 0},
      {"DELETE", [](RequestHead&) {}, 0},
      {"DELETE", no_body, 0},  // a script of this machine, not a browser
      {"DELETE", [](RequestHead& h) { h.has_content_type = false; }, 415},  // a body is JSON
      {"DELETE", [](RequestHead& h) { h.sec_fetch_site = "none"; }, 0},
      {"PUT", [](RequestHead& h) { h.has_content_type = false; }, 415},
      {"PUT", [](RequestHead& h) { h.content_type = "text/plain"; }, 415},
      {"PATCH", [](RequestHead& h) { h.content_type = "multipart/form-data"; }, 415},
  };
  for (const Case& c : cases) {
    RequestHead head = page_post();
    head.method = c.method;
    head.target = "/api/estimates/7";
    c.change(head);
    EXPECT_TRUE(changes_data(head.method)) << c.method;
    Refusal refusal = check_computing_request(head);
    EXPECT_EQ(refusal.status, c.status) << c.method << ": " << refusal.reason;
    EXPECT_EQ(check_request_origin(head).status, 0) << c.method;
  }
  // Another origin, or the browser's word that another site sent it, whatever the method.
  const std::vector<std::function<void(RequestHead&)>> foreign = {
      origin("http://evil.example"),
      origin("null"),
      origin("http://127.0.0.1:3000"),
      origin("https://127.0.0.1:8470"),
      origin("http://127.0.0.1:8470.evil.example"),
      site("cross-site"),
      site("Same-Site")};
  for (const char* method : {"POST", "PUT", "DELETE"}) {
    for (const auto& change : foreign) {
      RequestHead head = page_post();
      head.method = method;
      change(head);
      Refusal refusal = check_computing_request(head);
      EXPECT_EQ(refusal.status, 403) << method << " " << head.origin << " " << head.sec_fetch_site;
      EXPECT_FALSE(refusal.reason.empty());
      // On a path that takes no such request as well: who asks is checked before the path.
      head.has_content_type = false;
      EXPECT_EQ(check_request_origin(head).status, 403) << method << " " << head.origin;
    }
  }
  for (const char* method : {"GET", "HEAD", "OPTIONS"}) EXPECT_FALSE(changes_data(method));
}

}  // namespace
}  // namespace roof::http
