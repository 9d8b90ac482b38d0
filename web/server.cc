#include "web/server.h"

#include "calc/row_fault.h"
#include "web/host_check.h"
#include "web/input_file.h"
#include "web/os.h"
#include "web/page_files.h"
#include "web/rows_answer.h"
#include "web/shape_catalogue.h"

namespace roof::web {
namespace {

// The page may load nothing from another site, and nothing may frame it.
constexpr const char* kPagePolicy =
    "default-src 'self'; img-src 'self' data:; frame-ancestors 'none'; form-action 'none'";

void send(httplib::Response& response, const Answer& answer) {
  response.status = answer.status;
  response.set_content(answer.body, answer.media_type.c_str());
}

void add_page_routes(httplib::Server& server) {
  auto serve = [](const httplib::Request& request, httplib::Response& response) {
    const PageFile* file = find_page_file(request.path);
    response.set_header("Content-Security-Policy", kPagePolicy);
    response.set_header("Cache-Control", "no-cache");
    response.set_content(file->bytes.data(), file->bytes.size(), media_type_of(file->path));
  };
  server.Get("/", serve);
  for (std::size_t i = 0; i < kPageFileCount; ++i) server.Get(kPageFiles[i].path, serve);
}

void add_api_routes(httplib::Server& server) {
  // Made once: the table does not change while the server runs.
  const Answer shapes = shapes_answer();
  server.Get("/api/shapes", [shapes](const httplib::Request&, httplib::Response& response) {
    send(response, shapes);
  });
  server.Post("/api/shapes/([^/]+)/rows",
              [](const httplib::Request& request, httplib::Response& response) {
                send(response, rows_answer(request.matches[1].str(), request.body));
              });
  server.Post("/api/input-file", [](const httplib::Request& request, httplib::Response& response) {
    send(response, input_file_answer(request.body));
  });
}

// The reason of a refusal that no handler has given one for.
std::string refusal_reason(const httplib::Request& request, int status) {
  switch (status) {
    case 400:
      return "the request is not HTTP as this server reads it";
    case 404:
      return "no such path: " + request.method + " " + request.path;
    case 413:
      return "the body is larger than " + std::to_string(kMaxBodyBytes) + " bytes";
    default:
      return "the request cannot be answered (HTTP " + std::to_string(status) + ")";
  }
}

}  // namespace

void Server::lengthen_listen_queue() {
  // On a listening socket, sets its queue anew (POSIX); Winsock keeps the first, which the
  // Windows build has the library make this long (web/windows_libraries.cmake).
  ::listen(svr_sock_, SOMAXCONN);
}

void configure_server(httplib::Server& server, const std::string& machine_name) {
  catch_failures_per_row();
  server.new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
  server.set_payload_max_length(kMaxBodyBytes);
  server.set_tcp_nodelay(true);  // an answer is one small write: send it at once
  server.set_socket_options(listen_alone);
  server.set_default_headers({{"X-Content-Type-Options", "nosniff"}});
  server.set_pre_routing_handler([machine_name](const httplib::Request& request,
                                                httplib::Response& response) {
    std::string host = request.get_header_value("Host");
    if (is_own_host(host, machine_name)) return httplib::Server::HandlerResponse::Unhandled;
    send(response, error_answer(403, host.empty() ? "a request must name its Host"
                                                  : "the Host " + host + " is not this machine"));
    return httplib::Server::HandlerResponse::Handled;
  });
  add_page_routes(server);
  add_api_routes(server);
  server.set_error_handler([](const httplib::Request& request, httplib::Response& response) {
    if (response.body.empty())
      send(response, error_answer(response.status, refusal_reason(request, response.status)));
  });
  server.set_exception_handler(
      [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        send(response, error_answer(500, "the request failed inside the server"));
      });
}

}  // namespace roof::web
