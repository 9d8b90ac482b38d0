// ROOFWEB's server for the load run: the same server with one more route, GET /bench/static, that
// answers the bytes of the computation of `row` as made once at start: a static answer of the
// same size and type, to measure what the computation adds to the work of serving.
#include <cstdio>
#include <string>

#include "web/rows_answer.h"
#include "web/server.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr,
                 "usage: roofweb_bench_server BODY (the body of the computation request)\n");
    return 2;
  }
  using namespace roof::web;
  const Answer computed = rows_answer("CONEFULL", argv[1]);
  if (computed.status != 200) {
    std::fprintf(stderr, "the row does not compute: %s\n", computed.body.c_str());
    return 1;
  }
  Server server(ServerSetup{"127.0.0.1", 0, "", {{"/bench/static", computed}}, nullptr});
  if (!server.listening()) return 1;
  std::printf("http://127.0.0.1:%u/ %zu\n", server.port(), computed.body.size());
  std::fflush(stdout);
  server.run();
  return 0;
}
