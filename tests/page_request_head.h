// The head of a request that computes as ROOFWEB's page sends it, for the tests of the rules a
// head must pass (http/http_head_test.cc) and of the admission that applies them in its order.
#pragma once

#include "http/http_head.h"

namespace roof_test {

// A POST of a row to compute with its JSON body, from the page on 127.0.0.1:8470: every rule of
// the head and of who sends it passed. It carries no key.
inline roof::http::RequestHead page_post() {
  roof::http::RequestHead head;
  head.method = "POST";
  head.target = "/api/shapes/CONEFULL/rows";
  head.fields = 6;
  head.host_fields = 1;
  head.host = "127.0.0.1:8470";
  head.has_origin = true;
  head.origin = "http://127.0.0.1:8470";
  head.sec_fetch_site = "same-origin";
  head.has_content_type = true;
  head.content_type = "application/json";
  head.content_length_fields = 1;
  head.content_length = "31";
  return head;
}

}  // namespace roof_test
