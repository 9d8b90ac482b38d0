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
  Server server;
  configure_server(server, "");
  server.Get("/bench/static", [&computed](const httplib::Request&, httplib::Response& response) {
    response.set_content(computed.body, computed.media_type.c_str());
  });
  int port = server.bind_to_any_port("127.0.0.1");
  server.lengthen_listen_queue();
  std::printf("http://127.0.0.1:%d/ %zu\n", port, computed.body.size());
  std::fflush(stdout);
  return server.listen_after_bind() ? 0 : 1;
}
