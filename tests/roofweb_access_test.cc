// ROOFWEB listening on an address of the office network, run as a whole program: only the holder
// of its key gets in, the keyed address hands out the cookie, a foreign page changes nothing, and
// the key file is the user's alone and kept from one start to the next. No test request may reach
// the machine's real network: each case runs again, alone, in a network namespace of its own
// (unshare -n) whose loopback device also carries kAddress, and is skipped, saying why, where no
// namespace can be made.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/file_bytes.h"
#include "tests/program_run.h"
#include "tests/roofweb_client.h"
#include "tests/roofweb_process.h"

namespace roof_test {
namespace {

// The office network's address of the test's own namespace: nothing outside it has it.
constexpr const char* kAddress = "10.254.0.1";
// Set in the run inside the namespace.
constexpr const char* kInsideVariable = "ROOF_TEST_OWN_NETWORK";

bool inside_own_network() {
  const char* inside = std::getenv(kInsideVariable);
  return inside != nullptr && std::string(inside) == kAddress;
}

// The run of the current test inside a namespace of its own: its exit status (77: no namespace
// could be made) and everything it printed.
Outcome run_in_own_network() {
  Run r;
  r.timeout_seconds = 60;
  // ip lives in the system's own folders; the emulator wants a home.
  const char* home = std::getenv("HOME");
  r.env = {{kInsideVariable, kAddress},
           {"PATH", "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"},
           {"HOME", home != nullptr ? home : "/"}};
  return run_this_test_unshared(
      "-n",
      "command -v ip >/dev/null || { echo 'no ip command (iproute2)'; exit 77; }\n"
      "unshare -n true 2>/dev/null ||"
      " { echo 'unshare -n cannot make a network namespace here (it needs root)'; exit 77; }\n",
      "ip addr add " + std::string(kAddress) + "/32 dev lo && ip link set lo up", r);
}

// Runs the rest of the test inside a network namespace of its own, and reports that run here.
// Not for Windows programs: Wine's server, which binds their sockets, stays outside the namespace,
// where the office network's address does not exist.
#define IN_OWN_NETWORK()                                                                  \
  SKIP_FOR_WINDOWS_PROGRAMS(                                                              \
      "Wine's server binds the sockets of every program of its prefix, "                  \
      "outside the test's network namespace");                                            \
  if (!inside_own_network()) {                                                            \
    Outcome inside = run_in_own_network();                                                \
    if (inside.exit_status == 77) GTEST_SKIP() << "no network namespace: " << inside.out; \
    EXPECT_EQ(inside.exit_status, 0) << "the run inside the namespace:\n" << inside.out;  \
    EXPECT_NE(inside.out.find("[  PASSED  ] 1 test"), std::string::npos) << inside.out;   \
    return;                                                                               \
  }

// A ROOFWEB started with `arguments` (and `env` set in the test's own environment), its errors
// kept for the report of a start that fails.
RoofWebStart start(const std::string& arguments,
                   const std::vector<std::pair<std::string, std::string>>& env = {}) {
  return {.arguments = "--no-browser " + arguments, .env = env, .errors_kept = true};
}

// A ROOFWEB on the office network's address, its database and its key in `folder`.
RoofWebStart on_the_network(const std::string& folder) {
  return start("--listen " + std::string(kAddress) + " --data " + folder + "/estimates.sqlite");
}

std::string host(const RoofWeb& server) {
  return std::string(kAddress) + ":" + std::to_string(server.port);
}

std::string origin(const RoofWeb& server) {
  return "http://" + host(server);
}

// The server at `address`.
RoofWebClient client_of(const RoofWeb& server, const std::string& address = kAddress) {
  return {.port = server.port, .address = address};
}

unsigned mode_of(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

bool is_error_object(const std::string& body) {
  return body.starts_with("{\"error\":\"") && body.ends_with("\"}");
}

const std::string kRow = "{\"rows\":[[\"3000\",\"1200\",\"90\"]]}";

// The body of a request of `method`: the row, but none for GET and DELETE.
std::string body_for(const std::string& method) {
  return method == "GET" || method == "DELETE" ? "" : kRow;
}

TEST(RoofWebAccess, WithoutTheKeyEveryRequestButTheBarePageIs401) {
  IN_OWN_NETWORK();
  std::string folder = temp_dir();
  RoofWeb server(on_the_network(folder));
  ASSERT_GT(server.port, 0) << server.error_text();
  ASSERT_EQ(server.key.size(), 64u) << server.address_line;
  EXPECT_EQ(server.address_line, "ROOFWEB: " + origin(server) + "/?key=" + server.key);

  // The bare page, so that the browser shows something that asks for the keyed address.
  Reply page = client_of(server).get("/");
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.header("Content-Type").substr(0, 9), "text/html");
  EXPECT_EQ(page.header("Set-Cookie"), "");

  const Fields own = {{"Origin", origin(server)}};
  const Fields wrong_cookie = {{"Cookie", "roofweb_key=" + std::string(64, '0')}};
  struct Case {
    const char* method;
    std::string path;
    Fields fields;
  };
  const Case cases[] = {
      {"GET", "/main.js", {}},
      {"GET", "/style.css", {}},
      {"GET", "/api/shapes", {}},
      {"POST", "/api/shapes/CONEFULL/rows", own},
      {"POST", "/api/input-file", own},
      {"PUT", "/api/estimates/1", own},
      {"DELETE", "/api/estimates/1", {}},
      {"GET", "/no-such-file", {}},
      {"GET", "/api/shapes", wrong_cookie},
      {"GET", "/?key=" + std::string(64, '0'), {}},
      {"GET", "/api/shapes?key=" + server.key.substr(1), {}},
  };
  for (const Case& c : cases) {
    Reply reply = client_of(server).request(c.method, c.path, body_for(c.method), c.fields);
    EXPECT_EQ(reply.status, 401) << c.method << " " << c.path << ": " << reply.text;
    EXPECT_EQ(reply.header("Content-Type"), "application/json") << c.path;
    EXPECT_TRUE(is_error_object(reply.text)) << reply.text;
    EXPECT_EQ(reply.header("Set-Cookie"), "") << c.path;
  }
  // A refused request changes nothing for the next, which holds the key.
  EXPECT_EQ(client_of(server).get("/api/shapes", {{"Cookie", "roofweb_key=" + server.key}}).status,
            200);
}

TEST(RoofWebAccess, TheKeyedAddressHandsOutTheCookieThatLetsThePageIn) {
  IN_OWN_NETWORK();
  std::string folder = temp_dir();
  RoofWeb server(on_the_network(folder));
  ASSERT_GT(server.port, 0) << server.error_text();
  Reply opened = client_of(server).get("/?key=" + server.key);
  EXPECT_EQ(opened.status, 200);
  Reply bare = client_of(server).get("/");
  EXPECT_EQ(opened.text, bare.text);  // the page itself
  // Which no cache keeps with its key, as it may keep the page alone.
  EXPECT_EQ(opened.header("Cache-Control"), "no-store");
  EXPECT_EQ(bare.header("Cache-Control"), "no-cache");
  // Its attributes, each once and no others: no Domain that would give it to other hosts, no
  // Secure that plain HTTP would never send back.
  std::vector<std::string> attributes;
  std::stringstream cookie(opened.header("Set-Cookie"));
  for (std::string part; std::getline(cookie, part, ';');)
    attributes.push_back(part.substr(part.find_first_not_of(' ')));
  ASSERT_FALSE(attributes.empty());
  EXPECT_EQ(attributes.front(), "roofweb_key=" + server.key);
  std::sort(attributes.begin() + 1, attributes.end());
  EXPECT_EQ(std::vector<std::string>(attributes.begin() + 1, attributes.end()),
            (std::vector<std::string>{"HttpOnly", "Path=/", "SameSite=Strict"}))
      << opened.header("Set-Cookie");

  // The browser sends it back with every request of the page, among the machine's other cookies.
  const Fields page = {{"Cookie", "theme=dark; " + attributes.front()},
                       {"Origin", origin(server)},
                       {"Sec-Fetch-Site", "same-origin"}};
  EXPECT_EQ(client_of(server).get("/main.js", page).status, 200);
  EXPECT_EQ(client_of(server).get("/api/shapes", page).status, 200);
  Reply computed = client_of(server).post("/api/shapes/CONEFULL/rows", kRow, page);
  EXPECT_EQ(computed.status, 200) << computed.text;
  EXPECT_NE(computed.text.find("\"AREA\":\"7.613\""), std::string::npos) << computed.text;
  EXPECT_EQ(computed.header("Set-Cookie"), "");  // handed out by the keyed address alone
  EXPECT_EQ(client_of(server).get("/no-such-file", page).status, 404);
}

TEST(RoofWebAccess, AChangeFromAnotherOriginIs403WithTheKeyAndWithout) {
  IN_OWN_NETWORK();
  std::string folder = temp_dir();
  RoofWeb server(on_the_network(folder));
  ASSERT_GT(server.port, 0) << server.error_text();
  const std::string with_key = "roofweb_key=" + server.key;
  const Fields foreign[] = {
      {{"Origin", "http://evil.example"}},
      {{"Origin", "null"}},
      {{"Origin", "http://" + std::string(kAddress) + ":1"}},  // another server of the machine
      {{"Sec-Fetch-Site", "cross-site"}},
      {{"Sec-Fetch-Site", "same-site"}},
  };
  for (const char* method : {"POST", "PUT", "DELETE"}) {
    std::string path =
        std::string(method) == "POST" ? "/api/shapes/CONEFULL/rows" : "/api/estimates/1";
    for (const Fields& fields : foreign) {
      for (bool keyed : {false, true}) {
        Fields sent = fields;
        if (keyed) sent.emplace_back("Cookie", with_key);
        Reply reply = client_of(server).request(method, path, body_for(method), sent);
        EXPECT_EQ(reply.status, 403)
            << method << " " << fields.begin()->first << ": " << fields.begin()->second
            << (keyed ? " with" : " without") << " the key: " << reply.text;
        EXPECT_TRUE(is_error_object(reply.text)) << reply.text;
      }
    }
  }
  // Loopback needs no key, and refuses a foreign page all the same.
  RoofWeb local(start("--data " + folder + "/estimates.sqlite"));
  ASSERT_GT(local.port, 0) << local.error_text();
  EXPECT_EQ(local.key, "");
  Reply computed = client_of(local, "127.0.0.1").post("/api/shapes/CONEFULL/rows", kRow);
  EXPECT_EQ(computed.status, 200) << computed.text;
  Reply foreign_delete =
      client_of(local, "127.0.0.1").remove("/api/estimates/1", {{"Origin", "http://evil.example"}});
  EXPECT_EQ(foreign_delete.status, 403) << foreign_delete.text;
}

TEST(RoofWebAccess, TheKeyFileIsTheUsersAloneAndKeptFromStartToStart) {
  IN_OWN_NETWORK();
  std::string home = temp_dir();
  std::string folder = home + "/data/roof-suite";
  const std::vector<std::pair<std::string, std::string>> env = {{"XDG_DATA_HOME", home + "/data"}};
  std::string key;
  {
    RoofWeb first(start("--listen " + std::string(kAddress), env));
    ASSERT_GT(first.port, 0) << first.error_text();
    key = first.key;
  }
  // The default data folder, made for the user alone, holds the key as it was printed.
  EXPECT_EQ(file_bytes(folder + "/roofweb.key"), key + "\n");
  if (!windows_programs()) {
    EXPECT_EQ(mode_of(folder), 0700u);
    EXPECT_EQ(mode_of(folder + "/roofweb.key"), 0600u);
  }
  RoofWeb second(start("--listen " + std::string(kAddress), env));
  ASSERT_GT(second.port, 0) << second.error_text();
  EXPECT_EQ(second.key, key);
  EXPECT_EQ(client_of(second).get("/api/shapes", {{"Cookie", "roofweb_key=" + key}}).status, 200);
  EXPECT_EQ(file_bytes(folder + "/roofweb.key"), key + "\n");

  // Another database has a key of its own beside it; loopback makes none.
  std::string other = temp_dir();
  RoofWeb elsewhere(
      start("--listen " + std::string(kAddress) + " --data " + other + "/office.sqlite"));
  ASSERT_GT(elsewhere.port, 0) << elsewhere.error_text();
  EXPECT_NE(elsewhere.key, key);
  EXPECT_EQ(file_bytes(other + "/roofweb.key"), elsewhere.key + "\n");
  std::string local = temp_dir();
  RoofWeb loopback(start("--data " + local + "/estimates.sqlite"));
  ASSERT_GT(loopback.port, 0) << loopback.error_text();
  EXPECT_EQ(access((local + "/roofweb.key").c_str(), F_OK), -1);
}

TEST(RoofWebAccess, OnEveryAddressItPrintsTheAddressesOfTheMachineThatOthersCanOpen) {
  IN_OWN_NETWORK();
  std::string folder = temp_dir();
  // The namespace's only address beyond loopback is kAddress: the one line of its address.
  RoofWeb server(start("--listen 0.0.0.0 --data " + folder + "/estimates.sqlite"));
  ASSERT_GT(server.port, 0) << server.error_text();
  EXPECT_EQ(server.address_line, "ROOFWEB: " + origin(server) + "/?key=" + server.key);
  EXPECT_EQ(client_of(server).get("/api/shapes", {{"Cookie", "roofweb_key=" + server.key}}).status,
            200);
  EXPECT_EQ(client_of(server, "127.0.0.1")
                .get("/api/shapes", {{"Cookie", "roofweb_key=" + server.key}})
                .status,
            200);
  EXPECT_EQ(server.stop_with(SIGTERM), 0);
  EXPECT_EQ(server.read_line(), "ROOFWEB: stopped");
  // With no IPv6 address beyond loopback, the one that this machine opens.
  RoofWeb six(start("--listen :: --data " + folder + "/estimates.sqlite"));
  ASSERT_GT(six.port, 0) << six.error_text();
  EXPECT_EQ(six.address_line,
            "ROOFWEB: http://[::1]:" + std::to_string(six.port) + "/?key=" + six.key);
}

TEST(RoofWebAccess, AKeyFileOthersMayReadIsRefusedAndKept) {
  SKIP_FOR_WINDOWS_PROGRAMS("a Windows file's readers are in its access list, not its mode");
  IN_OWN_NETWORK();
  std::string folder = temp_dir();
  std::string path = folder + "/roofweb.key";
  const std::string key(64, 'c');
  std::ofstream(path) << key << "\n";
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  RoofWeb refused(on_the_network(folder));
  ASSERT_EQ(refused.port, 0) << refused.address_line;
  EXPECT_EQ(refused.exit_status(), 1);
  std::string said = refused.error_text();
  EXPECT_NE(said.find("ROOFWEB: the key file " + path), std::string::npos) << said;
  EXPECT_NE(said.find("chmod 600"), std::string::npos) << said;
  EXPECT_EQ(mode_of(path), 0640u);
  EXPECT_EQ(file_bytes(path), key + "\n");
  // Made the owner's alone, it is this server's key.
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  RoofWeb server(on_the_network(folder));
  ASSERT_GT(server.port, 0) << server.error_text();
  EXPECT_EQ(server.key, key);
}

}  // namespace
}  // namespace roof_test
