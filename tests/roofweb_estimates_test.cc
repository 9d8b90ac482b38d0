// ROOFWEB's estimates as a whole program, on a database file of the test's own: made, edited,
// reopened after a restart and deleted over HTTP; two clients on one estimate; saves that were
// answered before the server was killed; the files that it refuses to start on.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "estimate/store.h"
#include "tests/program_run.h"

extern char** environ;

namespace roof_test {
namespace {

using nlohmann::json;

// ROOFWEB on a free port of 127.0.0.1, its estimates in `data`.
struct Server {
  pid_t pid = -1;
  int port = 0;

  explicit Server(const std::string& data) {
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string command = "cd '" + bin_dir() + "' && exec " + shell_words("./ROOFWEB") +
                          " --port 0 --data '" + data + "'";
    char* argv[] = {const_cast<char*>("/bin/sh"), const_cast<char*>("-c"), command.data(), nullptr};
    if (posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line.push_back(c);
    close(out[0]);
    std::size_t colon = line.rfind(':');
    if (line.starts_with("ROOFWEB: http://127.0.0.1:") && colon != std::string::npos)
      port = std::stoi(line.substr(colon + 1));
  }
  ~Server() { kill_now(); }

  void kill_now() {
    if (pid > 0) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
    pid = -1;
  }

  httplib::Client client() const {
    httplib::Client c("127.0.0.1", port);
    c.set_read_timeout(10);
    return c;
  }
};

struct Reply {
  int status = 0;
  json body;
  std::string text;
};

Reply reply_of(const httplib::Result& r) {
  if (!r) return {};
  return {r->status, json::parse(r->body, nullptr, false), r->body};
}

Reply get(const Server& s, const std::string& path) {
  return reply_of(s.client().Get(path));
}
Reply post(const Server& s, const json& body) {
  return reply_of(s.client().Post("/api/estimates", body.dump(), "application/json"));
}
Reply put(const Server& s, std::int64_t id, const json& body) {
  return reply_of(
      s.client().Put("/api/estimates/" + std::to_string(id), body.dump(), "application/json"));
}
Reply remove(const Server& s, std::int64_t id, const httplib::Headers& headers = {}) {
  return reply_of(s.client().Delete("/api/estimates/" + std::to_string(id), headers));
}

std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

const json kNorth = {{"shape", "CONEFULL"},
                     {"values", {"3000", "1200", "90"}},
                     {"label", "北棟"},
                     {"count", 2},
                     {"unit_price", 3500}};

TEST(RoofWebEstimates, AreMadeEditedKeptAcrossARestartAndDeleted) {
  std::string data = temp_dir() + "/kept.sqlite";
  std::int64_t id = 0;
  {
    Server server(data);
    ASSERT_GT(server.port, 0);
    Reply made = post(server, {{"name", "山田邸 屋根"}, {"client", "山田工務店"}});
    ASSERT_EQ(made.status, 201) << made.text;
    id = made.body["id"];
    EXPECT_EQ(made.body["revision"], 1);
    EXPECT_EQ(made.body["tax_rate"], 10);
    EXPECT_EQ(made.body["date"].get<std::string>().size(), 10u);
    EXPECT_EQ(made.body["rows"], json::array());

    json edited = made.body;
    edited["site"] = "横浜市";
    edited["rows"] = {kNorth};
    edited["total"] = 1;  // computed: ignored
    Reply saved = put(server, id, edited);
    ASSERT_EQ(saved.status, 200) << saved.text;
    EXPECT_EQ(saved.body["revision"], 2);
    EXPECT_EQ(saved.body["rows"][0]["area"], "7.613");
    EXPECT_EQ(saved.body["rows"][0]["amount"], 53291);  // 7.613 x 2 x 3500
    EXPECT_EQ(saved.body["total"], 53291 + 5329);
  }
  Server server(data);
  Reply reopened = get(server, "/api/estimates/" + std::to_string(id));
  ASSERT_EQ(reopened.status, 200);
  EXPECT_EQ(reopened.body["name"], "山田邸 屋根");
  EXPECT_EQ(reopened.body["site"], "横浜市");
  EXPECT_EQ(reopened.body["revision"], 2);
  EXPECT_EQ(reopened.body["rows"][0]["label"], "北棟");
  Reply listed = get(server, "/api/estimates?q=%E5%B1%B1%E7%94%B0");  // 山田
  ASSERT_EQ(listed.status, 200);
  ASSERT_EQ(listed.body["estimates"].size(), 1u);
  EXPECT_EQ(listed.body["estimates"][0]["total"], 58620);
  EXPECT_EQ(get(server, "/api/estimates?q=nobody").body["estimates"].size(), 0u);

  EXPECT_EQ(remove(server, id).body, json({{"deleted", id}}));
  EXPECT_EQ(get(server, "/api/estimates/" + std::to_string(id)).status, 404);
  EXPECT_EQ(remove(server, id).status, 404);
}

TEST(RoofWebEstimates, TheSecondOfTwoEditsFromOneRevisionGetsTheStoredOne) {
  Server server(temp_dir() + "/two.sqlite");
  Reply made = post(server, {{"name", "倉庫"}, {"rows", {kNorth}}});
  std::int64_t id = made.body["id"];
  json mine = made.body, theirs = made.body;
  theirs["notes"] = "足場別途";
  ASSERT_EQ(put(server, id, theirs).status, 200);
  mine["rows"][0]["count"] = 5;
  Reply refused = put(server, id, mine);
  EXPECT_EQ(refused.status, 409);
  EXPECT_NE(refused.body.value("error", ""), "");
  EXPECT_EQ(refused.body["estimate"]["revision"], 2);
  EXPECT_EQ(refused.body["estimate"]["notes"], "足場別途");
  EXPECT_EQ(refused.body["estimate"]["rows"][0]["count"], 2);
  EXPECT_EQ(get(server, "/api/estimates/" + std::to_string(id)).body, refused.body["estimate"]);
}

TEST(RoofWebEstimates, RefusesWhatItCannotKeepAndChangesNothing) {
  Server server(temp_dir() + "/refusals.sqlite");
  Reply made = post(server, {{"name", "x"}});
  std::int64_t id = made.body["id"];
  struct Case {
    const char* name;
    json change;
  } cases[] = {
      {"count 0", {{"rows", {{{"shape", "CONEFULL"}, {"count", 0}}}}}},
      {"a price as text", {{"rows", {{{"shape", "CONEFULL"}, {"unit_price", "3500"}}}}}},
      {"a negative price", {{"rows", {{{"shape", "CONEFULL"}, {"unit_price", -1}}}}}},
      {"an unknown shape", {{"rows", {{{"shape", "TENT"}}}}}},
      {"a value as a number", {{"rows", {{{"shape", "CONEFULL"}, {"values", {3000}}}}}}},
      {"a tax of 101 %", {{"tax_rate", 101}}},
      {"a tax of 10.5 %", {{"tax_rate", 10.5}}},
      {"a name as a number", {{"name", 7}}},
      {"no such date", {{"date", "2026-02-29"}}},
      {"an amount beyond a browser's numbers",
       {{"rows",
         {{{"shape", "RINGVLT"},
           {"values", {"9000", "6000", "3000", "1500", ".05", "360"}},
           {"count", 1000000},
           {"unit_price", 100000000}}}}}},
  };
  for (const Case& c : cases) {
    json body = made.body;
    body.update(c.change);
    Reply refused = put(server, id, body);
    EXPECT_EQ(refused.status, 400) << c.name << ": " << refused.text;
    EXPECT_NE(refused.body.value("error", ""), "") << c.name;
    EXPECT_EQ(post(server, c.change).status, 400) << c.name;
  }
  json no_revision = made.body;
  no_revision.erase("revision");
  EXPECT_EQ(put(server, id, no_revision).status, 400);
  EXPECT_EQ(get(server, "/api/estimates/" + std::to_string(id)).body, made.body);
  EXPECT_EQ(get(server, "/api/estimates").body["estimates"].size(), 1u);

  for (const char* path :
       {"/api/estimates/0", "/api/estimates/01", "/api/estimates/x", "/api/estimates/-1",
        "/api/estimates/1/", "/api/estimates/1/rows", "/api/estimates/99999999999999999999"})
    EXPECT_EQ(get(server, path).status, 404) << path;
  EXPECT_EQ(get(server, "/api/estimates/999").status, 404);
  EXPECT_EQ(put(server, 999, made.body).status, 404);
  httplib::Result wrong = server.client().Delete("/api/estimates");
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->status, 405);
  EXPECT_EQ(wrong->get_header_value("Allow"), "GET, POST");
  // Requests that change data come from the page itself.
  EXPECT_EQ(remove(server, id, {{"Origin", "http://evil.example"}}).status, 403);
  EXPECT_EQ(remove(server, id, {{"Sec-Fetch-Site", "same-site"}}).status, 403);
  httplib::Result form = server.client().Post("/api/estimates", "name=x", "text/plain");
  ASSERT_TRUE(form);
  EXPECT_EQ(form->status, 415);
  EXPECT_EQ(get(server, "/api/estimates/" + std::to_string(id)).status, 200);
  std::string own = "http://127.0.0.1:" + std::to_string(server.port);
  EXPECT_EQ(remove(server, id, {{"Origin", own}, {"Sec-Fetch-Site", "same-origin"}}).status, 200);
}

// The last save that a client was answered for one estimate of its own.
struct Answered {
  std::int64_t id = 0, revision = 0;
  std::string notes;
};

TEST(RoofWebEstimates, EverySaveAnsweredBeforeAKillIsThereAfterTheRestart) {
  std::string data = temp_dir() + "/killed.sqlite";
  constexpr int kClients = 4;
  std::vector<Answered> answered(kClients);
  {
    Server server(data);
    ASSERT_GT(server.port, 0);
    std::atomic<int> saves{0};
    std::vector<std::thread> clients;
    for (int k = 0; k < kClients; ++k)
      clients.emplace_back([&, k] {
        Reply made = post(server, {{"name", "client " + std::to_string(k)}, {"rows", {kNorth}}});
        if (made.status != 201) return;
        json estimate = made.body;
        answered[k] = {estimate["id"], 1, ""};
        for (int n = 1;; ++n) {
          estimate["notes"] = "save " + std::to_string(n);
          estimate["rows"][0]["count"] = n;
          Reply saved = put(server, answered[k].id, estimate);
          if (saved.status != 200) return;  // the server is gone
          answered[k] = {estimate["id"], saved.body["revision"], estimate["notes"]};
          estimate = saved.body;
          ++saves;
        }
      });
    while (saves < 60) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server.kill_now();  // the clients still sending
    for (std::thread& client : clients) client.join();
  }
  Server server(data);
  ASSERT_GT(server.port, 0) << "ROOFWEB did not start again on the killed server's file";
  for (const Answered& a : answered) {
    ASSERT_GT(a.id, 0);
    Reply stored = get(server, "/api/estimates/" + std::to_string(a.id));
    ASSERT_EQ(stored.status, 200);
    // A save on its way when the server was killed may have been stored, unanswered.
    std::int64_t revision = stored.body["revision"];
    EXPECT_TRUE(revision == a.revision || revision == a.revision + 1) << revision;
    if (revision == a.revision) {
      EXPECT_EQ(stored.body["notes"], a.notes);
    }
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(data.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* check = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
  ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
  sqlite3_finalize(check);
  sqlite3_close(db);
}

TEST(RoofWebEstimates, DoesNotStartOnAFileItRefusesAndLeavesItAsItWas) {
  std::string model = temp_dir() + "/model.sqlite";
  {
    std::string error;
    auto store = roof::estimate::Store::open(model, error);
    ASSERT_NE(store, nullptr) << error;
    for (int i = 0; i < 40; ++i)
      store->create({0, 0, "山田邸", "山田工務店", "", "", "", 10, "", {}});
  }
  std::string stored = bytes_of(model);
  std::string newer = temp_dir() + "/newer.sqlite";
  std::ofstream(newer, std::ios::binary) << stored;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(newer.c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "PRAGMA user_version = 3", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  struct Case {
    std::string file, bytes, message;
  } cases[] = {
      {newer, bytes_of(newer), "was written by a newer ROOFWEB"},
      {temp_dir() + "/notes.sqlite", "見積メモ\n", "is not a database"},
      {temp_dir() + "/cut.sqlite", stored.substr(0, stored.size() / 2), "is a truncated database"},
  };
  for (const Case& c : cases) {
    if (c.file != newer) std::ofstream(c.file, std::ios::binary) << c.bytes;
    roof_test::Run shell;
    shell.program = "/bin/sh";
    shell.of_the_suite = false;
    shell.input = "exec " + shell_words("./ROOFWEB") + " --port 0 --data '" + c.file + "'\n";
    shell.timeout_seconds = 10;
    Outcome refused = run(shell);
    EXPECT_EQ(refused.exit_status, 1) << c.file << ": " << refused.out;
    std::string said = "ROOFWEB: " + c.file + " " + c.message;
    EXPECT_EQ(refused.err.substr(0, said.size()), said);
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
    EXPECT_EQ(refused.out, "") << c.file;
    EXPECT_EQ(bytes_of(c.file), c.bytes) << c.file;
  }
}

}  // namespace
}  // namespace roof_test
