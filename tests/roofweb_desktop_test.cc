// ROOFWEB started as a desktop user starts it: it opens the default browser at its page once it
// listens, and a second start on the port of a running one opens the browser at that one and ends.
// The browser is a stand-in `xdg-open` first on PATH that records its argument. The Windows server
// reaches it through ShellExecuteW: Wine's default handler of http URLs is winebrowser, which hands
// the URL to the host's xdg-open.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/file_bytes.h"
#include "tests/program_run.h"
#include "tests/raw_http.h"
#include "tests/roofweb_process.h"

namespace roof_test {
namespace {

using std::chrono::steady_clock;

// A Windows browser start goes through a second Wine process: it takes longer to be seen.
std::chrono::milliseconds browser_wait() {
  return std::chrono::milliseconds(windows_programs() ? 4000 : 1000);
}

// A folder holding the stand-in browser, to be put first on PATH; every start appends its
// arguments as one line to `log`.
struct StandInBrowser {
  std::string dir = temp_dir();
  std::string log = dir + "/browser.log";

  StandInBrowser() {
    std::string script = dir + "/xdg-open";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" << log << "'\n";
    chmod(script.c_str(), 0755);
  }

  std::string path() const { return dir + ":/usr/local/bin:/usr/bin:/bin"; }

  // What it was started with, waiting up to `wait` for a first start.
  std::string calls(std::chrono::milliseconds wait) const {
    auto end = steady_clock::now() + wait;
    std::string got;
    while ((got = file_bytes(log)).empty() && steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return got;
  }
};

// The head of the answer to GET / on 127.0.0.1 at `port`, as a browser would ask it: its bytes.
std::string page_head(int port) {
  Connection c(port);
  c.send(http_request("GET", "/", own_host(port), "Connection: close\r\n"), Millis(10000));
  std::string got;
  c.closes_within(Millis(10000), &got);
  return got.substr(0, got.find("\r\n\r\n") + 2);
}

// The first start opens the browser at its own page where there is somewhere to show it.
TEST(RoofWebDesktop, TheFirstStartOpensTheBrowserAtItsPage) {
  using Vars = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    std::string name, args;
    Vars display;
    bool opens;
    bool posix_only;
  };
  const Case cases[] = {
      {"a display", "", Vars{{"DISPLAY", ":99"}}, true, false},
      {"a Wayland display alone",
       "",
       {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", "wayland-9"}},
       true,
       true},
      // A browser on this machine reaches a server on every address at the loopback address.
      {"every address", "--listen 0.0.0.0", Vars{{"DISPLAY", ":99"}}, true, false},
      {"--no-browser", "--no-browser", Vars{{"DISPLAY", ":99"}}, false, false},
      {"no display", "", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.posix_only && windows_programs()) continue;  // Windows always has its desktop
    StandInBrowser browser;
    auto vars = c.display;
    vars.emplace_back("PATH", browser.path());
    RoofWeb server(
        {.arguments = c.args + " " + database_of_its_own(), .env = vars, .errors_kept = false});
    ASSERT_GT(server.port, 0) << "ROOFWEB did not print its address";
    std::string calls = browser.calls(browser_wait());
    if (!c.opens) {
      EXPECT_EQ(calls, "");
      continue;
    }
    const std::string page = "http://127.0.0.1:" + std::to_string(server.port) + "/";
    // Beyond loopback the page opens with the key that lets the browser in.
    EXPECT_EQ(calls, page + (server.key.empty() ? "" : "?key=" + server.key) + "\n");
    std::string head = page_head(server.port);
    EXPECT_TRUE(head.starts_with("HTTP/1.1 200 ")) << head;
    EXPECT_NE(head.find("\r\nServer: ROOFWEB/1.0.0\r\n"), std::string::npos) << head;
  }
}

// Another program that holds a port of 127.0.0.1: it answers each connection with `answer`, or,
// with no answer, accepts none and leaves each one waiting.
struct OtherServer {
  int socket_fd = -1;
  int port = 0;
  std::thread answering;

  explicit OtherServer(const std::string& answer) {
    socket_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(socket_fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(socket_fd, 8) != 0 ||
        getsockname(socket_fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      return;
    port = ntohs(address.sin_port);
    if (answer.empty()) return;
    answering = std::thread([this, answer] {
      for (int client; (client = accept(socket_fd, nullptr, nullptr)) >= 0; close(client)) {
        char request[4096];
        if (read(client, request, sizeof request) <= 0) continue;
        ssize_t sent = write(client, answer.data(), answer.size());
        (void)sent;  // a client that has gone needs no answer
      }
    });
  }
  ~OtherServer() {
    shutdown(socket_fd, SHUT_RDWR);  // ends the accept
    if (answering.joinable()) answering.join();
    close(socket_fd);
  }
};

// A second start on a port that ROOFWEB serves opens the browser at that server and ends with 0;
// on a port that another program holds it says the port is in use and ends with 1, whether that
// program answers HTTP or not at all.
TEST(RoofWebDesktop, ASecondStartFindsWhatHoldsThePort) {
  RoofWeb first;
  ASSERT_GT(first.port, 0) << "ROOFWEB did not print its address";
  OtherServer web_server("HTTP/1.1 200 OK\r\nServer: nginx\r\nContent-Length: 0\r\n\r\n");
  OtherServer silent("");
  ASSERT_GT(web_server.port, 0);
  ASSERT_GT(silent.port, 0);
  const std::string eol = windows_programs() ? kCrLf : "\n";
  auto in_use = [&](int port) {
    return "ROOFWEB: cannot listen on 127.0.0.1 port " + std::to_string(port) +
           ": in use, or not an address of this machine" + eol;
  };
  const std::string first_page = "http://127.0.0.1:" + std::to_string(first.port) + "/";
  struct Case {
    std::string name, args;
    int status;
    std::string out, err, browser;
  };
  const Case cases[] = {
      {"ROOFWEB", "", 0, "ROOFWEB: already serving at " + first_page + eol, "", first_page + "\n"},
      {"ROOFWEB, --no-browser", "--no-browser", 0,
       "ROOFWEB: already serving at " + first_page + eol, "", ""},
  };
  struct Other {
    std::string name;
    int port;
  };
  std::vector<std::pair<Case, int>> runs;
  for (const Case& c : cases) runs.emplace_back(c, first.port);
  for (const Other& o : {Other{"another web server", web_server.port},
                         Other{"a program that never answers", silent.port}})
    runs.emplace_back(Case{o.name, "", 1, "", in_use(o.port), ""}, o.port);

  std::vector<StandInBrowser> browsers(runs.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const auto& [c, port] = runs[i];
    SCOPED_TRACE(c.name);
    roof_test::Run second;
    second.program = "/bin/sh";
    second.of_the_suite = false;
    second.input = "exec " + shell_words("./ROOFWEB") + " --port " + std::to_string(port) + " " +
                   c.args + " --data '" + temp_dir() + "/estimates.sqlite'\n";
    second.env = {{"PATH", browsers[i].path()}, {"DISPLAY", ":99"}};
    auto start = steady_clock::now();
    Outcome o = run(second);
    EXPECT_EQ(o.exit_status, c.status);
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, c.err);
    // The question to the port is bounded: a program that never answers costs a few seconds.
    EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(windows_programs() ? 10 : 5));
  }
  // One wait for every start that must not open the browser, after all of them have ended.
  std::this_thread::sleep_for(browser_wait());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(runs[i].first.name);
    const std::string& expected = runs[i].first.browser;
    auto wait = expected.empty() ? std::chrono::milliseconds(0) : browser_wait();
    EXPECT_EQ(browsers[i].calls(wait), expected);
  }
}

}  // namespace
}  // namespace roof_test
