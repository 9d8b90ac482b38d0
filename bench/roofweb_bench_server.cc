// ROOFWEB's server for the load run: the same server with one more route, GET /bench/static, that
// answers the bytes of the computation of `row` as made once at start: a static answer of the
// same size and type, to measure what the computation adds to the work of serving. Given a
// database and an estimate, it keeps the estimates there as ROOFWEB does, stores that estimate as
// estimate 1 at start, and answers the bytes of its GET at GET /bench/estimate, to measure what
// reading and saving an estimate add in the same way.
#include <cstdio>
#include <string>

#include "http/server.h"
#include "web/compute_setup.h"
#include "web/roofweb_router.h"
#include "web/routes.h"
#include "web/rows_answer.h"

namespace {

using namespace roof::web;

// The answer of `method` on `target` with `body`, as the server answers it, without HTTP.
Answer answer_to(const roof::http::Router& router, const char* method, const char* target,
                 const std::string& body) {
  roof::http::RequestHead head;
  head.method = method;
  head.target = target;
  return answer_of(router(head), body);
}

// Stores `estimate` as the database's first estimate; the bytes of its GET, or an error answer.
Answer stored_estimate(const roof::http::Router& router, const std::string& estimate) {
  Answer made = answer_to(router, "POST", "/api/estimates", estimate);
  if (made.status != 201) return made;
  return answer_to(router, "GET", "/api/estimates/1", "");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr,
                 "usage: roofweb_bench_server BODY [DATA ESTIMATE] (the body of the computation "
                 "request; a new database file and the estimate to store in it)\n");
    return 2;
  }
  set_up_computing();
  const Answer computed = rows_answer("CONEFULL", argv[1]);
  if (computed.status != 200) {
    std::fprintf(stderr, "the row does not compute: %s\n", computed.body.c_str());
    return 1;
  }
  FixedAnswers extra = {{"/bench/static", computed}};
  roof::http::Router router = page_router();
  if (argc == 4) {
    std::string refusal;
    router = roofweb_router(argv[2], refusal);
    if (!router) {
      std::fprintf(stderr, "no estimates: %s\n", refusal.c_str());
      return 1;
    }
    Answer stored = stored_estimate(router, argv[3]);
    if (stored.status != 200) {
      std::fprintf(stderr, "the estimate is not stored as 1: %s\n", stored.body.c_str());
      return 1;
    }
    extra.insert_or_assign("/bench/estimate", stored);
  }
  const std::size_t estimate_bytes = argc == 4 ? extra.at("/bench/estimate").body.size() : 0;
  roof::http::Server server({"127.0.0.1", 0}, with_answers(std::move(extra), std::move(router)),
                            {});
  if (!server.listening()) return 1;
  std::printf("http://127.0.0.1:%u/ %zu %zu\n", server.port(), computed.body.size(),
              estimate_bytes);
  std::fflush(stdout);
  server.run();
  return 0;
}
