// ROOFWEB's server for the load run: the same server with one more route, GET /bench/static, that
// answers the bytes of the computation of `row` as made once at start: a static answer of the
// same size and type, to measure what the computation adds to the work of serving. Given a
// database and an estimate, it keeps the estimates there as ROOFWEB does, stores that estimate as
// estimate 1 at start, and answers the bytes of its GET at GET /bench/estimate, to measure what
// reading and saving an estimate add in the same way.
#include <cstdio>
#include <string>

#include "web/estimate_routes.h"
#include "web/rows_answer.h"
#include "web/server.h"

namespace {

using namespace roof::web;

// The answer of `method` on `target` with `body`, as the server answers it, without HTTP.
Answer answer_to(EstimateStore* store, const char* method, const char* target,
                 const std::string& body) {
  static const FixedAnswers none;
  return answer_of(find_route(none, method, target, store), body);
}

// Stores `estimate` as the database's first estimate; the bytes of its GET, or an error answer.
Answer stored_estimate(EstimateStore* store, const std::string& estimate) {
  Answer made = answer_to(store, "POST", "/api/estimates", estimate);
  if (made.status != 201) return made;
  return answer_to(store, "GET", "/api/estimates/1", "");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr,
                 "usage: roofweb_bench_server BODY [DATA ESTIMATE] (the body of the computation "
                 "request; a new database file and the estimate to store in it)\n");
    return 2;
  }
  const Answer computed = rows_answer("CONEFULL", argv[1]);
  if (computed.status != 200) {
    std::fprintf(stderr, "the row does not compute: %s\n", computed.body.c_str());
    return 1;
  }
  FixedAnswers extra = {{"/bench/static", computed}};
  std::shared_ptr<EstimateStore> estimates;
  if (argc == 4) {
    std::string refusal;
    estimates = open_estimate_store(argv[2], refusal);
    if (!estimates) {
      std::fprintf(stderr, "no estimates: %s\n", refusal.empty() ? "not built" : refusal.c_str());
      return 1;
    }
    Answer stored = stored_estimate(estimates.get(), argv[3]);
    if (stored.status != 200) {
      std::fprintf(stderr, "the estimate is not stored as 1: %s\n", stored.body.c_str());
      return 1;
    }
    extra.insert_or_assign("/bench/estimate", stored);
  }
  Server server(ServerSetup{"127.0.0.1", 0, "", extra, estimates, ""});
  if (!server.listening()) return 1;
  std::printf("http://127.0.0.1:%u/ %zu %zu\n", server.port(), computed.body.size(),
              estimates ? extra.at("/bench/estimate").body.size() : std::size_t{0});
  std::fflush(stdout);
  server.run();
  return 0;
}
