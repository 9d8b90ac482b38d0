// ROOFWEB run as a whole program and asked over HTTP: its answers against ROOFCALC's own output
// for the same rows, its refusals, bad requests each followed by a good one, many clients at once,
// and its end on Ctrl-C and on a request to terminate. The Windows server runs under the emulator.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/program_run.h"
#include "tests/raw_http.h"
#include "tests/roofcalc_cases.h"
#include "tests/roofweb_client.h"
#include "tests/roofweb_process.h"

namespace roof_test {
namespace {

using nlohmann::json;

// The line end of what ROOFWEB prints: a Windows program writes its text with CR LF.
std::string line_end() {
  return windows_programs() ? kCrLf : "\n";
}

RoofWeb& server() {
  static RoofWeb running;  // stays up for every test of the run, killed at its end
  return running;
}

const Millis kTimeout(10000);

// The server's client, naming it as `host` (by its address and port when empty).
RoofWebClient client(const std::string& host = "") {
  return {.port = server().port, .host = host, .deadline = kTimeout};
}

json rows_body(const std::vector<std::vector<std::string>>& rows, const std::string& format = "") {
  json body = {{"rows", rows}};
  if (!format.empty()) body["format"] = format;
  return body;
}

Reply post_rows(const std::string& shape, const json& body) {
  return client().post("/api/shapes/" + shape + "/rows", body.dump());
}

// ROOFCALC on the rows, one a line, its output in UTF-8.
Outcome roofcalc(const std::string& shape, const std::string& format,
                 const std::vector<std::vector<std::string>>& rows) {
  std::string lines;
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) lines.append(i > 0 ? ", " : "").append(row[i]);
    lines += "\n";
  }
  return run_roofcalc(shape + " --format " + format, lines, {{"ROOF_ENCODING", "utf-8"}});
}

// ROOFCALC's JSON Lines as the members of the API's array.
std::string as_rows_array(const std::string& json_lines) {
  std::string body = "{\"rows\":[";
  std::size_t start = 0, end;
  while ((end = json_lines.find('\n', start)) != std::string::npos) {
    if (start > 0) body += ',';
    body.append(json_lines, start, end - start);
    start = end + 1;
  }
  return body + "]}";
}

// Every answer of the three formats for `rows` of `shape`, against ROOFCALC for the same rows.
// ROOFWEB's rows without the code that each error has beside ROOFCALC's reason (and a fault's
// statement and function); fails the test unless every error has a code.
std::string without_codes(const std::string& body) {
  // Read by hand: std::regex's own code sets off GCC's maybe-uninitialized in the sanitizer build.
  // Moves `at` past the member `name` when it stands there: a string (no escapes in these) or a
  // number.
  auto skip_member = [&](std::size_t& at, const std::string& name) {
    const std::string start = ",\"" + name + "\":";
    if (body.compare(at, start.size(), start) != 0) return false;
    at += start.size();
    at = body[at] == '"' ? body.find('"', at + 1) + 1 : body.find_first_of(",}", at);
    return true;
  };
  std::ptrdiff_t errors = 0, codes = 0;
  for (std::size_t e = body.find("\"error\":"); e != std::string::npos;
       e = body.find("\"error\":", e + 1))
    ++errors;
  std::string kept;
  std::size_t at = 0;
  for (std::size_t code; (code = body.find(",\"code\":", at)) != std::string::npos;) {
    kept += body.substr(at, code - at);
    at = code;
    codes += skip_member(at, "code");
    skip_member(at, "statement");
    skip_member(at, "function");
  }
  EXPECT_EQ(codes, errors) << body;
  return kept + body.substr(at);
}

void expect_roofcalcs_answers(const std::string& shape,
                              const std::vector<std::vector<std::string>>& rows) {
  Outcome json_out = roofcalc(shape, "json", rows);
  Reply json_reply = post_rows(shape, rows_body(rows));
  EXPECT_EQ(json_reply.status, 200);
  EXPECT_EQ(without_codes(json_reply.text), as_rows_array(json_out.out));
  EXPECT_EQ(post_rows(shape, rows_body(rows, "json")).text, json_reply.text);

  Outcome csv_out = roofcalc(shape, "csv", rows);
  Reply csv_reply = post_rows(shape, rows_body(rows, "csv"));
  EXPECT_EQ(csv_reply.status, 200);
  EXPECT_EQ(csv_reply.header("Content-Type"), "text/csv; charset=utf-8");
  EXPECT_EQ(csv_reply.text, csv_out.out);

  Outcome report_out = roofcalc(shape, "report", rows);
  Reply report_reply = post_rows(shape, rows_body(rows, "report"));
  if (report_out.exit_status == 0) {
    EXPECT_EQ(report_reply.status, 200);
    EXPECT_EQ(report_reply.text, report_out.out);
  } else {  // the error lines that ROOFCALC writes on its standard error stream
    EXPECT_EQ(report_reply.status, 422);
    EXPECT_EQ(report_reply.text, report_out.err);
  }
  EXPECT_EQ(report_reply.header("Content-Type"), "text/plain; charset=utf-8");
}

TEST(RoofWebApi, WorkedExamplesAreRoofCalcsOutput) {
  ASSERT_GT(server().port, 0) << "ROOFWEB did not print its address";
  for (const ShapeColumns& shape : shape_columns()) {
    std::vector<std::vector<std::string>> rows;
    for (const RoofCase& c : roof_cases())
      if (c.shape == shape.shape) rows.push_back(c.typed);
    ASSERT_FALSE(rows.empty()) << shape.shape;
    SCOPED_TRACE(shape.shape);
    expect_roofcalcs_answers(shape.shape, rows);
    // One row alone, as the page asks for the roof in its form.
    expect_roofcalcs_answers(shape.shape, {rows.front()});
  }
  // A shape's name in any case, as ROOFCALC takes it.
  EXPECT_EQ(post_rows("conefull", rows_body({{"3000", "1200", "90"}})).status, 200);
}

// Each worked roof's values, each scaled by a factor from 0.5 to 2 and typed to the micrometre:
// rows the worked examples do not hold, a few of them refused or failing as any typed row may.
std::vector<std::vector<std::string>> scaled_rows(const std::vector<std::vector<std::string>>& rows,
                                                  unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> factor(0.5, 2.0);
  std::vector<std::vector<std::string>> scaled;
  for (const auto& row : rows) {
    std::vector<std::string>& values = scaled.emplace_back();
    for (const std::string& typed : row) {
      char text[48];
      std::snprintf(text, sizeof text, "%.3f", std::stod(typed) * factor(random));
      values.emplace_back(text);
    }
  }
  return scaled;
}

// The takeoff in each json row: the members and values that ROOFCALC --format json --takeoff
// writes for the same rows and settings, alone and among several formats; without it the row is
// as before, and a setting out of range is refused with the setting named.
TEST(RoofWebApi, TakeoffIsRoofCalcsTakeoff) {
  ASSERT_GT(server().port, 0) << "ROOFWEB did not print its address";
  struct Settings {
    json takeoff;
    std::string options;
  };
  const Settings settings[] = {
      {true, ""},
      {{{"work_width", 455},
        {"allowance_eaves", 50},
        {"allowance_ridge", 7.176},
        {"length_step", 1}},
       " --work-width 455 --allowance-eaves 50 --allowance-ridge 7.176 --length-step 1"},
      {{{"allowance_ridge", 100}}, " --allowance-ridge 100"},
  };
  for (const ShapeColumns& shape : shape_columns()) {
    std::vector<std::vector<std::string>> rows;
    for (const RoofCase& c : roof_cases())
      if (c.shape == shape.shape) rows.push_back(c.typed);
    for (const auto& row : scaled_rows(rows, 20270104)) rows.push_back(row);
    SCOPED_TRACE(shape.shape);
    for (const Settings& s : settings) {
      SCOPED_TRACE(s.options);
      std::string lines;
      for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) lines.append(i > 0 ? ", " : "").append(row[i]);
        lines += "\n";
      }
      Outcome roofcalcs = run_roofcalc(shape.shape + " --format json --takeoff" + s.options, lines,
                                       {{"ROOF_ENCODING", "utf-8"}});
      ASSERT_TRUE(roofcalcs.err.empty()) << roofcalcs.err;
      ASSERT_NE(roofcalcs.out.find("_count\":"), std::string::npos) << roofcalcs.out;
      json body = rows_body(rows);
      body["takeoff"] = s.takeoff;
      Reply reply = post_rows(shape.shape, body);
      EXPECT_EQ(reply.status, 200);
      EXPECT_EQ(without_codes(reply.text), as_rows_array(roofcalcs.out));
      body["formats"] = {"report", "json"};
      Reply several = post_rows(shape.shape, body);
      EXPECT_EQ(json::parse(several.text)["json"], json::parse(reply.text)["rows"]);
    }
  }
  const std::vector<std::vector<std::string>> cone = {{"3000", "1200", "90"}};
  json plain = rows_body(cone);
  const std::string plain_answer = post_rows("CONEFULL", plain).text;
  plain["takeoff"] = false;
  EXPECT_EQ(post_rows("CONEFULL", plain).text, plain_answer);
  EXPECT_EQ(plain_answer.find("_count"), std::string::npos) << plain_answer;
  for (const char* name : {"work_width", "allowance_eaves", "allowance_ridge", "length_step"}) {
    json bad = rows_body(cone);
    bad["takeoff"] = {{name, -1}};
    Reply reply = post_rows("CONEFULL", bad);
    EXPECT_EQ(reply.status, 400) << name;
    json error = json::parse(reply.text);
    EXPECT_EQ(error["code"], "bad_request") << reply.text;
    EXPECT_EQ(error["field"], std::string("takeoff.") + name) << reply.text;
  }
}

// A request of many rows is computed on the server's pool of threads, which Windows starts with the
// x87 at 53 bits: each row of the cone whose area shows the precision prints the dialog program's
// area, as ROOFCALC computes it.
TEST(RoofWebApi, ManyRowsAreComputedAtTheDialogsPrecision) {
  const RoofCase* tall_cone = nullptr;
  for (const RoofCase& c : roof_cases())
    if (c.shape == "CONEFULL" && c.typed == std::vector<std::string>{"29557", "94857", "205"})
      tall_cone = &c;
  ASSERT_NE(tall_cone, nullptr);
  const std::vector<std::vector<std::string>> rows(64, tall_cone->typed);
  ASSERT_GT(rows_body(rows).dump().size(), 1024u) << "too few rows to be handed to the pool";
  Reply reply = post_rows("CONEFULL", rows_body(rows, "csv"));
  ASSERT_EQ(reply.status, 200) << reply.text;
  EXPECT_EQ(reply.text, roofcalc("CONEFULL", "csv", rows).out);
  const std::string area = "," + tall_cone->printed.back() + ",";
  std::size_t lines = 0;
  for (std::size_t at = reply.text.find(area); at != std::string::npos;
       at = reply.text.find(area, at + 1))
    ++lines;
  EXPECT_EQ(lines, rows.size()) << "each row's area printed as " << tall_cone->printed.back();
}

// The drawings: each computed row's the very bytes that ROOFCALC --format svg writes for that row
// alone, each failed row (a refusal, an arithmetic fault) its error as the json format gives it.
TEST(RoofWebApi, DrawingsAreRoofCalcsSvg) {
  ASSERT_GT(server().port, 0) << "ROOFWEB did not print its address";
  for (const ShapeColumns& shape : shape_columns()) {
    SCOPED_TRACE(shape.shape);
    std::vector<std::vector<std::string>> rows;
    for (const RoofCase& c : roof_cases())
      if (c.shape == shape.shape) rows.push_back(c.typed);
    rows.push_back(std::vector<std::string>(shape.inputs, "0"));
    if (shape.shape == "CONEFULL") rows.push_back({"1E-30", "1E10", "90"});
    Reply reply = post_rows(shape.shape, rows_body(rows, "svg"));
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.header("Content-Type"), "application/json");
    json answer = json::parse(reply.text).at("rows");
    json computed = json::parse(as_rows_array(roofcalc(shape.shape, "json", rows).out)).at("rows");
    ASSERT_EQ(answer.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (computed[i].contains("error")) {
        EXPECT_TRUE(answer[i].value("code", "") != "") << "row " << i + 1;
        for (const char* added : {"code", "statement", "function"}) answer[i].erase(added);
        EXPECT_EQ(answer[i], computed[i]) << "row " << i + 1;
        continue;
      }
      Outcome drawn = roofcalc(shape.shape, "svg", {rows[i]});
      ASSERT_EQ(drawn.exit_status, 0) << drawn.err;
      EXPECT_EQ(answer[i].at("line"), i + 1);
      EXPECT_EQ(answer[i].at("svg").get<std::string>(), drawn.out) << "row " << i + 1;
    }
  }
}

// Every refusal of the dialog and every value it would end on, each shape's own checks and the
// arithmetic faults, in a row of its own and among good rows.
TEST(RoofWebApi, RefusalsAndFaultsAreRoofCalcsErrorRows) {
  struct Case {
    std::string shape;
    std::vector<std::vector<std::string>> rows;
  };
  const Case cases[] = {
      {"CONEFULL",
       {{"1000", "100", "360"},
        {"0", "1200", "90"},
        {"3000", "-5", "90"},
        {"3000", "abc", "90"},
        {"3000", "1200"},
        {"3000", "1200", "90", "5"},
        {"00000000017", "1200", "90"},
        {"1E-30", "1E10", "90"},
        {"1E39", "1", "1"},
        {"..5", "1", "1"},
        {"", "1200", "90"},
        {"3000", "1200", "90"}}},
      {"CONECUT", {{"1000", "1000", "500", "90"}}},
      {"RINGVLT", {{"6000", "6000", "3000", "1500", ".05", "45"}}},
      {"RINGGBL", {{"5000", "6000", "3000", "1500", "1000", "45"}}},
      {"RINGGBL", {{"9000", "6000", "7000", "1500", "1000", "45"}}},
      {"RINGGBL", {{"1.0000001", "1", "0.5", "1E38", "1", "45"}}},
      {"VLTFULL", {{"1E19", "0.1", "10000", "3000", "0.05"}}},
      {"CAPFULL", {{"3000", "800", "0", "90"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape + " " + c.rows.front().front());
    expect_roofcalcs_answers(c.shape, c.rows);
  }
}

// A value is read by the dialog's field rules; a full-width digit, typed in UTF-8 as on a UTF-8
// console, is a character that is not a digit.
TEST(RoofWebApi, ValuesAreReadAsTheDialogReadsThem) {
  const std::string cases[][2] = {
      {"1.2E3", "\"R\":\"1200.000\""},
      {"12+2", "\"R\":\"1200.000\""},
      {"1 200", "\"R\":\"1200.000\""},
      {"  0001200", "\"R\":\"1200.000\""},
      {"\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x90\xEF\xBC\x90",
       "\"error\":\"R is not a number (F6103)\""},
      {"3000000000000000000000000000000000000000", "\"error\":\"R is longer than 10 columns\""},
  };
  for (const auto& c : cases) {
    Reply reply = post_rows("CONEFULL", rows_body({{c[0], "1000", "90"}}));
    EXPECT_EQ(reply.status, 200);
    EXPECT_NE(reply.text.find(c[1]), std::string::npos) << c[0] << ": " << reply.text;
  }
}

// The table of ROOFCALC --help: every value of every shape with its unit and meaning.
TEST(RoofWebApi, ShapesAreTheTableOfRoofCalcsHelp) {
  Reply r = client().get("/api/shapes");
  ASSERT_TRUE(r.complete());
  EXPECT_EQ(r.status, 200);
  json shapes = json::parse(r.text)["shapes"];
  roof_test::Run help;
  help.program = "/bin/sh";
  help.of_the_suite = false;
  help.input = "exec " + shell_words("./ROOFCALC") + " --help\n";
  std::string text = run(help).out;
  ASSERT_EQ(shapes.size(), shape_columns().size());
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const json& shape = shapes[i];
    EXPECT_EQ(shape["name"], shape_columns()[i].shape);
    std::size_t at = text.find("\n" + shape["name"].get<std::string>() + " ");
    ASSERT_NE(at, std::string::npos) << shape["name"];
    std::vector<std::string> symbols;
    for (const json& column : shape["columns"]) {
      symbols.push_back(column["symbol"]);
      std::string meaning = column["meaning"];
      std::size_t line = text.find(meaning, at);
      ASSERT_NE(line, std::string::npos) << meaning;
      std::string start =
          text.substr(text.rfind('\n', line) + 1, line - text.rfind('\n', line) - 1);
      EXPECT_NE(start.find(" " + column["symbol"].get<std::string>() + " "), std::string::npos)
          << start;
      EXPECT_NE(start.find(" " + column["unit"].get<std::string>() + " "), std::string::npos)
          << start;
    }
    EXPECT_EQ(symbols, shape_columns()[i].columns);
  }
}

// The rows of a ROOFCALC input file as ROOFCALC takes them: comments, blank lines and a first row
// of column names left out, the fields split at commas or blanks, CR LF line ends.
TEST(RoofWebApi, InputFileRowsAreRoofCalcsRows) {
  std::string text =
      "# north site\nR, H, A\n3000, 1200, 90\n\n1000 100.0001 360\r\n   # "
      "note\n3000,abc,90,5,6,7,8,9\n1500,600,360";
  Reply reply = client().post("/api/input-file", json{{"text", text}}.dump());
  ASSERT_EQ(reply.status, 200);
  json expected = {{"rows",
                    {{{"line", 3}, {"values", {"3000", "1200", "90"}}},
                     {{"line", 5}, {"values", {"1000", "100.0001", "360"}}},
                     {{"line", 7}, {"values", {"3000", "abc", "90", "5", "6", "7", "8"}}},
                     {{"line", 8}, {"values", {"1500", "600", "360"}}}}}};
  EXPECT_EQ(json::parse(reply.text), expected);
  // The rows computed as they are loaded give what ROOFCALC gives for the file.
  std::vector<std::vector<std::string>> rows;
  for (const json& row : expected["rows"]) rows.push_back(row["values"]);
  EXPECT_EQ(post_rows("CONEFULL", rows_body(rows, "csv")).text,
            roofcalc("CONEFULL", "csv", rows).out);
  EXPECT_EQ(client().post("/api/input-file", "{\"text\":3}").status, 400);
}

// A request through a TCP connection of its own, as a client that is not a browser may send it.
Reply raw_request(const std::string& bytes, bool wait_for_answer = true) {
  Connection c(server().port);
  c.send(bytes);
  if (!wait_for_answer) return {};
  return reply_of(c.read_reply(kTimeout));
}

// A browser on this machine may name it by its address, as localhost or by the name the system
// gives it, each with the server's port: without one it names port 80, another server.
TEST(RoofWebApi, TheMachinesOwnNamesAreAnswered) {
  char name[256] = {};
  ASSERT_EQ(gethostname(name, sizeof name - 1), 0);
  std::string port = ":" + std::to_string(server().port);
  for (std::string host :
       {std::string("127.0.0.1") + port, "localhost" + port, std::string(name) + port}) {
    Reply r = client(host).get("/api/shapes");
    ASSERT_TRUE(r.complete()) << host;
    EXPECT_EQ(r.status, 200) << host << ": " << r.text;
  }
  Reply without_port = client(name).get("/api/shapes");
  EXPECT_EQ(without_port.status, 403) << without_port.text;
}

TEST(RoofWebApi, BadRequestsAreRefusedAndTheNextIsAnsweredRight) {
  const json good = rows_body({{"3000", "1200", "90"}});
  const std::string good_answer =
      as_rows_array(roofcalc("CONEFULL", "json", {{"3000", "1200", "90"}}).out);
  struct Case {
    std::string name;
    std::function<Reply()> send;
    int status;
    std::string error;  // a part of the message
  };
  auto with_host = [](std::string host) {
    return [host] { return client(host).get("/api/shapes"); };
  };
  const Case cases[] = {
      {"a page of another site by DNS rebinding", with_host("evil.example:8470"), 403,
       "the Host evil.example:8470 is not this machine"},
      {"a site named like an address", with_host("127.0.0.1.evil.example"), 403,
       "is not this machine"},
      {"a body over the limit",
       [] { return client().post("/api/shapes/CONEFULL/rows", std::string(2 << 20, '[')); }, 413,
       "the body is larger than 1048576 bytes"},
      {"malformed JSON",
       [] { return client().post("/api/shapes/CONEFULL/rows", "{\"rows\":[[\"3000\""); }, 400,
       "the body is not JSON"},
      {"not UTF-8",
       [] { return client().post("/api/shapes/CONEFULL/rows", "{\"rows\":[[\"\xff\"]]}"); }, 400,
       "the body is not JSON"},
      {"a number for a typed value",
       [] {
         return post_rows("CONEFULL", json{{"rows", {{3000, 1200, 90}}}});
       },
       400, "rows[0][0] must be a string"},
      {"rows that are no array",
       [] {
         return post_rows("CONEFULL", json{{"rows", "3000"}});
       },
       400, "rows must be an array"},
      {"an unknown format",
       [] {
         return post_rows("CONEFULL", json{{"rows", json::array()}, {"format", "pdf"}});
       },
       400, "format must be"},
      {"an unknown shape", [&good] { return post_rows("CONE", good); }, 404, "no shape named CONE"},
      {"an unknown path", [] { return client().get("/api/nothing"); }, 404,
       "no such path: GET /api/nothing"},
      {"a computation asked for with GET", [] { return client().get("/api/shapes/CONEFULL/rows"); },
       405, "/api/shapes/CONEFULL/rows takes POST, not GET"},
      {"a request that is not HTTP", [] { return raw_request("HELLO\r\n\r\n"); }, 400,
       "the request is not HTTP"},
      {"a request without a Host", [] { return raw_request("GET /api/shapes HTTP/1.0\r\n\r\n"); },
       400, "a request must name its Host once"},
      {"a connection closed inside a body",
       [] {
         raw_request(
             "POST /api/shapes/CONEFULL/rows HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: "
             "100\r\n\r\n{\"ro",
             false);
         return Reply{};
       },
       0, ""},  // no answer to wait for: the next request tells
  };
  for (const Case& c : cases) {
    Reply reply = c.send();
    if (c.status != 0) {
      EXPECT_EQ(reply.status, c.status) << c.name << ": " << reply.text;
    }
    EXPECT_NE(reply.text.find(c.error), std::string::npos) << c.name << ": " << reply.text;
    Reply next = post_rows("CONEFULL", good);
    EXPECT_EQ(next.status, 200) << "after " << c.name;
    EXPECT_EQ(next.text, good_answer) << "after " << c.name;
  }
}

// Sixteen clients at once, each with rows that compute, rows that are refused and rows whose
// computation faults: every answer is the one that a single client gets.
TEST(RoofWebApi, ManyClientsAtOnceGetTheAnswersOfOne) {
  const std::vector<json> bodies = {
      rows_body({{"3000", "1200", "90"}}),
      rows_body({{"1E-30", "1E10", "90"}}),
      rows_body({{"1000", "100", "360"}, {"1", "1000", "1000"}}),
      rows_body({{"1E-30", "1E10", "90"}, {"1500", "600", "720"}}, "report"),
      rows_body({{"1500", "600", "720"}}, "report"),
  };
  std::vector<std::string> expected;
  for (const json& body : bodies) expected.push_back(post_rows("CONEFULL", body).text);
  std::vector<int> wrong(16, 0);
  std::vector<std::thread> clients;
  for (int t = 0; t < 16; ++t) {
    clients.emplace_back([&, t] {
      // One connection kept for all its requests, as a browser does, and opened anew if the
      // server closes it.
      auto c = std::make_unique<Connection>(server().port);
      for (int i = 0; i < 200; ++i) {
        std::size_t k = static_cast<std::size_t>(t + i) % bodies.size();
        std::string request =
            http_request("POST", "/api/shapes/CONEFULL/rows", own_host(server().port),
                         "Content-Type: application/json\r\n", bodies[k].dump());
        if (!c->send(request)) {
          c = std::make_unique<Connection>(server().port);
          c->send(request);
        }
        HttpReply r = c->read_reply(kTimeout);
        if (r.body != expected[k]) {
          ++wrong[static_cast<std::size_t>(t)];
          std::fprintf(stderr, "client %d request %d: %d %s\n", t, i, r.status, r.body.c_str());
        }
        if (r.closed || r.header("Connection") == "close")
          c = std::make_unique<Connection>(server().port);
      }
    });
  }
  for (std::thread& c : clients) c.join();
  EXPECT_EQ(wrong, std::vector<int>(16, 0));
}

// The page: its files from the server itself, Japanese, with a policy that lets it load nothing
// from another site.
TEST(RoofWebApi, ThePageIsServedFromTheServerAlone) {
  Reply page = client().get("/");
  ASSERT_TRUE(page.complete());
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.header("Content-Type"), "text/html; charset=utf-8");
  EXPECT_NE(page.text.find("<html lang=\"ja\">"), std::string::npos);
  EXPECT_TRUE(page.header("Content-Security-Policy").starts_with("default-src 'self'"));
  for (const char* file : {"/style.css", "/main.js"}) {
    Reply r = client().get(file);
    ASSERT_TRUE(r.complete()) << file;
    EXPECT_EQ(r.status, 200) << file;
    EXPECT_NE(page.text.find(std::string("\"") + (file + 1) + "\""), std::string::npos) << file;
  }
}

// No browser or proxy keeps an answer of the office's data: every answer of the API, refusals
// and estimates' exports among them, says no-store; the page's own files, which hold none, are
// asked again each time they are used.
TEST(RoofWebApi, NoCacheKeepsAnAnswerButThePagesOwnFiles) {
  // The estimates' answers, with or without a store, are roofweb_estimates_test's.
  const std::string rows = rows_body({{"3000", "1200", "90"}}).dump();
  struct Case {
    std::string method, path, body;
    int status;
    std::string cache_control;
  };
  const std::vector<Case> cases = {
      {"GET", "/", "", 200, "no-cache"},
      {"GET", "/main.js", "", 200, "no-cache"},
      {"GET", "/style.css", "", 200, "no-cache"},
      {"GET", "/api/shapes", "", 200, "no-store"},
      {"POST", "/api/shapes/CONEFULL/rows", rows, 200, "no-store"},
      {"POST", "/api/input-file", R"({"text":"3000, 1200, 90\n"})", 200, "no-store"},
      {"POST", "/api/shapes/CONEFULL/rows", "{", 400, "no-store"},
      {"GET", "/no-such-file", "", 404, "no-store"},
  };
  for (const Case& c : cases) {
    Reply r = client().request(c.method, c.path, c.body);
    ASSERT_TRUE(r.complete()) << c.method << " " << c.path;
    EXPECT_EQ(r.status, c.status) << c.method << " " << c.path << ": " << r.text;
    EXPECT_EQ(r.header("Cache-Control"), c.cache_control) << c.method << " " << c.path;
  }
  // Refused before any route is found: a request that is no HTTP.
  HttpReply refused = exchange(server().port, "NOT HTTP AT ALL\r\n\r\n", kTimeout);
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.header("Cache-Control"), "no-store");
}

// A second server on the port of a running one is refused, not handed a share of its clients: it
// finds the first there, says so and ends, and the first still answers.
TEST(RoofWebApi, ASecondStartOnThePortFindsTheFirst) {
  ASSERT_GT(server().port, 0);
  roof_test::Run second;
  second.program = "/bin/sh";
  second.of_the_suite = false;
  second.input = "exec " + shell_words("./ROOFWEB") + " --no-browser --port " +
                 std::to_string(server().port) + " --data " + temp_dir() + "/second.sqlite\n";
  Outcome o = run(second);
  EXPECT_EQ(o.exit_status, 0) << o.err;
  EXPECT_EQ(o.out, "ROOFWEB: already serving at http://127.0.0.1:" + std::to_string(server().port) +
                       "/" + line_end());
  Reply r = client().get("/api/shapes");
  ASSERT_TRUE(r.complete());
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.header("Server"), "ROOFWEB/1.0.0");
}

void expect_a_clean_end_on(int signal) {
  RoofWeb own;
  ASSERT_GT(own.port, 0);
  EXPECT_EQ(own.address_line, "ROOFWEB: http://127.0.0.1:" + std::to_string(own.port) + "/");
  EXPECT_EQ(own.stop_with(signal), 0);
  EXPECT_EQ(own.read_line(), "ROOFWEB: stopped");
}

// Ctrl-C ends the server cleanly: SIGINT on POSIX; on Windows the console's CTRL_C_EVENT, which
// Wine hands a console program when its process gets SIGINT, as a terminal's Ctrl-C sends it.
TEST(RoofWebApi, EndsOnCtrlC) {
  expect_a_clean_end_on(SIGINT);
}

// A request to terminate ends it cleanly as well.
TEST(RoofWebApi, EndsOnSigterm) {
  SKIP_FOR_WINDOWS_PROGRAMS("Windows asks a console program to end by its console's events alone");
  expect_a_clean_end_on(SIGTERM);
}

}  // namespace
}  // namespace roof_test
