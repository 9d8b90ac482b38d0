// The suite in a real terminal: tmux runs ROOFMENU in the suite's folder, a whole session is typed
// key by key (choice 3, a cone, the report on the console, the pauses, back to the menu, 9), and
// the checks are on what the terminal shows. With a UTF-8 locale the screens read as Japanese and
// every column stands where the Shift JIS layout puts it (a full-width character two columns, a
// half-width katakana one); with LANG=C the terminal receives the Shift JIS bytes themselves.
// Plain literals are Shift JIS (compiled like the programs), u8 literals UTF-8.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <locale.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <wchar.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/file_bytes.h"
#include "tests/program_run.h"

extern char** environ;

namespace roof_test {
namespace {

std::string U(const char8_t* text) {
  return reinterpret_cast<const char*>(text);
}

double now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

bool has_tmux() {
  return system("command -v tmux >/dev/null 2>&1") == 0;
}

// How a command ended and what it wrote on its standard output.
struct Ran {
  bool ok = false;
  std::string out;
};

// Runs argv with this process's environment less tmux's own variables, with a UTF-8 locale for
// tmux itself. Its output goes through a file: a tmux server started by the command keeps the
// command's standard output open for as long as it runs.
Ran run_argv(const std::vector<std::string>& args) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string v = *e;
    if (v.rfind("TMUX", 0) == 0 || v.rfind("LANG=", 0) == 0 || v.rfind("LC_", 0) == 0) continue;
    env.push_back(v);
  }
  env.push_back("LANG=C.UTF-8");
  std::vector<char*> envp, argv;
  for (auto& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  static const std::string out = temp_dir() + "/tmux-output";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return {};
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) && WEXITSTATUS(status) == 0, file_bytes(out)};
}

// A tmux server of the test's own, on its own socket, with one session "roof"; killed at the end.
class Tmux {
 public:
  explicit Tmux(const std::string& name)
      : socket_("roof-test-" + std::to_string(getpid()) + "-" + name) {}
  ~Tmux() { tmux({"kill-server"}); }

  Ran tmux(std::vector<std::string> args) {
    args.insert(args.begin(), {"tmux", "-L", socket_, "-u", "-f", "/dev/null"});
    return run_argv(args);
  }
  // Starts ROOFMENU in the suite's folder, in a terminal of 100 columns and 40 lines, with the
  // locale `lang` and no encoding setting. Its exit status goes to a file when it ends (tmux itself
  // may miss the end of a pane's process), and the pane stays, showing the last screen.
  bool start_menu(const std::string& lang) {
    std::string command = "env -u ROOF_ENCODING -u ROOF_PRINTER_ENCODING -u LC_ALL -u LC_CTYPE";
    command += " LANG=" + lang + " ./ROOFMENU; echo $? > " + status_file_;
    std::vector<std::string> args = {"new-session", "-d", "-s", "roof", "-x", "100", "-y", "40"};
    args.insert(args.end(), {"-c", bin_dir(), "sh", "-c", command});
    args.insert(args.end(), {";", "set-option", "-g", "remain-on-exit", "on"});
    args.insert(args.end(), {";", "set-option", "-g", "status", "off"});
    return tmux(args).ok;
  }
  void type(const std::string& text) {
    if (!text.empty()) tmux({"send-keys", "-t", "roof", "-l", text});
    tmux({"send-keys", "-t", "roof", "Enter"});
  }
  std::string screen() { return tmux({"capture-pane", "-p", "-t", "roof"}).out; }
  std::string show(const std::string& format) {
    std::string s = tmux({"display-message", "-p", "-t", "roof", format}).out;
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  // Polls until `ready` holds, for at most ten seconds.
  bool wait(const std::function<bool()>& ready) {
    for (double end = now() + 10; now() < end; usleep(50000)) {
      if (ready()) return true;
    }
    return ready();
  }
  bool wait_for_text(const std::string& text) {
    return wait([&] { return screen().find(text) != std::string::npos; });
  }
  bool ended_with_status_zero() {
    return wait([&] { return file_bytes(status_file_) == "0\n"; });
  }

 private:
  std::string socket_;
  std::string status_file_ = temp_dir() + "/status";
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  return lines;
}

// The columns that the UTF-8 text takes on a terminal, by the C library's character widths.
class Columns {
 public:
  Columns() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)) {}
  ~Columns() {
    if (locale_ != nullptr) freelocale(locale_);
  }
  bool available() const { return locale_ != nullptr; }
  int of(const std::string& utf8) const {
    locale_t old = uselocale(locale_);
    int columns = 0;
    mbstate_t state{};
    for (std::size_t at = 0; at < utf8.size();) {
      wchar_t c;
      std::size_t n = mbrtowc(&c, utf8.data() + at, utf8.size() - at, &state);
      if (n == 0 || n > utf8.size() - at) break;
      columns += wcwidth(c);
      at += n;
    }
    uselocale(old);
    return columns;
  }

 private:
  locale_t locale_;
};

// A line of the report as the screen shows it, the same line in Shift JIS, and the values in it.
struct ReportLine {
  std::string utf8, sjis;
  std::vector<std::string> values;
};

TEST(TerminalSession, Utf8TerminalShowsTheSuiteInJapanese) {
  if (!has_tmux()) GTEST_SKIP() << "tmux is not installed here";
  Columns columns;
  if (!columns.available()) GTEST_SKIP() << "no C.UTF-8 locale here";
  Tmux t("utf8");
  ASSERT_TRUE(t.start_menu("C.UTF-8"));

  // The menu: every line in readable Japanese, each as wide as its Shift JIS bytes.
  const std::string menu_prompt = U(u8" 番号(1 ... 9)を選択して下さい:");
  ASSERT_TRUE(t.wait_for_text(menu_prompt)) << t.screen();
  std::vector<std::string> menu = lines_of(t.screen());
  ASSERT_GE(menu.size(), 19u);
  EXPECT_EQ(menu[2], U(u8"「屋根面積の計算」(Version 1.00)"));  // screen line 3
  EXPECT_EQ(menu[5], U(u8" ***** 面積計算メニュー *****"));
  const std::pair<std::string, std::string> entries[] = {
      {U(u8"  1 .. ドーム屋根 (半球面形)"), "  1 .. ドーム屋根 (半球面形)"},
      {U(u8"  2 .. ドーム屋根 (球帯形状)"), "  2 .. ドーム屋根 (球帯形状)"},
      {U(u8"  3 .. 円　錐屋根 (完全円錐)"), "  3 .. 円　錐屋根 (完全円錐)"},
      {U(u8"  4 .. 円　錐屋根 (円錐台形)"), "  4 .. 円　錐屋根 (円錐台形)"},
      {U(u8"  5 .. アーチ屋根 (完全ｱｰﾁ)"), "  5 .. アーチ屋根 (完全ｱｰﾁ)"},
      {U(u8"  6 .. アーチ屋根 (球帯ｱｰﾁ)"), "  6 .. アーチ屋根 (球帯ｱｰﾁ)"},
      {U(u8"  7 .. ドーナツ屋根(山形断面)"), "  7 .. ドーナツ屋根(山形断面)"},
      {U(u8"  8 .. ドーナツ屋根(ｱｰﾁ断面 )"), "  8 .. ドーナツ屋根(ｱｰﾁ断面 )"},
  };
  for (std::size_t i = 0; i < std::size(entries); ++i) {
    EXPECT_EQ(menu[7 + i], entries[i].first);
    EXPECT_EQ(columns.of(menu[7 + i]), static_cast<int>(entries[i].second.size())) << menu[7 + i];
  }
  EXPECT_EQ(menu[16], U(u8"  9 .. 終  了"));
  // The cursor waits after the prompt's colon, at the column of its Shift JIS length.
  EXPECT_EQ(t.show("#{cursor_x}"),
            std::to_string(std::string(" 番号(1 ... 9)を選択して下さい:").size()));

  t.type("3");
  const std::string radius = U(u8" 円錐半径 R(mm)を入力：");
  ASSERT_TRUE(t.wait_for_text(radius)) << t.screen();
  EXPECT_EQ(t.show("#{cursor_x}"), std::to_string(std::string(" 円錐半径 R(mm)を入力：").size()));
  EXPECT_NE(t.screen().find(U(u8" ｢円錐屋根の面積計算｣（完全円錐形）(Version 1.00)")),
            std::string::npos);
  t.type("3000");
  ASSERT_TRUE(t.wait_for_text(U(u8" 円錐高さ H(mm)を入力："))) << t.screen();
  t.type("1200");
  ASSERT_TRUE(t.wait_for_text(U(u8" 円周方向角度(度)を入力："))) << t.screen();
  t.type("90");
  ASSERT_TRUE(t.wait_for_text(U(u8"  (1..印字する   2..印字しない):"))) << t.screen();
  EXPECT_NE(t.screen().find(radius + "3000"), std::string::npos);  // the typed value's echo
  t.type("2");
  ASSERT_TRUE(t.wait_for_text(U(u8" 準備が出来たらキーをどれか押して下さい"))) << t.screen();
  t.type("");
  const std::string end_pause = U(u8" どれかのキーを押すとメニューに戻ります。");
  ASSERT_TRUE(t.wait_for_text(end_pause)) << t.screen();

  // The report on the cleared screen: title and labels in Japanese, each value in the column where
  // the Shift JIS record puts it.
  std::vector<std::string> report = lines_of(t.screen());
  auto shown = [&](const std::string& line) {
    return std::find(report.begin(), report.end(), line) != report.end();
  };
  // The screen clear puts the cursor at the top: the title stands on the third line.
  ASSERT_GE(report.size(), 3u) << t.screen();
  EXPECT_EQ(report[2], U(u8" ｢円錐屋根の面積計算｣（完全円錐形）(Version 1.00)")) << t.screen();
  EXPECT_TRUE(shown(U(u8" (C) 2026 屋根面積計算グループ")));
  EXPECT_TRUE(shown(U(u8" *** 入力データ ***")));
  EXPECT_TRUE(shown(U(u8" *** 計算結果 ***")));
  EXPECT_FALSE(shown(radius + "3000"));  // the dialog is gone
  const ReportLine lines[] = {
      {U(u8"     半径:  3000.000   高さ:  1200.000  働き:   180.500  (mm)"),
       "     半径:  3000.000   高さ:  1200.000  働き:   180.500  (mm)",
       {"3000.000", "1200.000", "180.500", "(mm)"}},
      {U(u8"     円周方向角度： 90.000   (度)"), "     円周方向角度： 90.000   (度)", {"90.000"}},
      {U(u8"     勾  配:      .400   (syosu)  勾配角度:21.8014   (deg.)"),
       "     勾  配:      .400   (syosu)  勾配角度:21.8014   (deg.)",
       {".400", "(syosu)", "21.8014", "(deg.)"}},
      {U(u8"     斜  長:  3231.099   円周長さ:  4712.389   (mm)"),
       "     斜  長:  3231.099   円周長さ:  4712.389   (mm)",
       {"3231.099", "4712.389", "(mm)"}},
      {U(u8"     屋根面積:   7.613   (m2)"), "     屋根面積:   7.613   (m2)", {"7.613", "(m2)"}},
  };
  for (const ReportLine& line : lines) {
    ASSERT_TRUE(shown(line.utf8)) << line.utf8 << "\n" << t.screen();
    for (const std::string& value : line.values) {
      int column = columns.of(line.utf8.substr(0, line.utf8.find(value)));
      EXPECT_EQ(column, static_cast<int>(line.sjis.find(value))) << value << " in " << line.utf8;
    }
  }

  // Back to the menu, then the end of the suite.
  t.type("");
  ASSERT_TRUE(t.wait([&] {
    std::string s = t.screen();
    return s.find(menu_prompt) != std::string::npos && s.find(end_pause) == std::string::npos;
  })) << t.screen();
  EXPECT_NE(t.screen().find(U(u8"  3 .. 円　錐屋根 (完全円錐)")), std::string::npos);
  t.type("9");
  ASSERT_TRUE(t.wait_for_text(" Program END.")) << t.screen();
  EXPECT_NE(t.screen().find(U(u8"「屋根面積の計算」(Version 1.00)")), std::string::npos);
  EXPECT_TRUE(t.ended_with_status_zero()) << t.screen();
}

// What the terminal receives: the program's bytes with each line end as the terminal driver
// passes it on (LF becomes CR LF), and the cursor sent home after each screen clear.
std::string as_received(const std::string& written) {
  std::string out;
  for (char c : written) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

TEST(TerminalSession, LangCTerminalReceivesShiftJis) {
  if (!has_tmux()) GTEST_SKIP() << "tmux is not installed here";
  Tmux t("sjis");
  ASSERT_TRUE(t.start_menu("C"));
  // The first menu is shown before the bytes are collected; the rest of the session is collected.
  ASSERT_TRUE(t.wait_for_text("(1 ... 9)")) << t.screen();
  std::string received = temp_dir() + "/received";
  ASSERT_TRUE(t.tmux({"pipe-pane", "-t", "roof", "cat > " + received}).ok);
  auto wait_received = [&](const std::string& bytes) {
    return t.wait([&] { return file_bytes(received).find(bytes) != std::string::npos; });
  };

  t.type("3");
  ASSERT_TRUE(wait_received(" 円錐半径 R(mm)を入力："));
  t.type("3000");
  ASSERT_TRUE(wait_received(" 円錐高さ H(mm)を入力："));
  t.type("1200");
  ASSERT_TRUE(wait_received(" 円周方向角度(度)を入力："));
  t.type("90");
  ASSERT_TRUE(wait_received("  (1..印字する   2..印字しない): "));
  t.type("2");
  ASSERT_TRUE(wait_received(" 準備が出来たらキーをどれか押して下さい"));
  t.type("");
  ASSERT_TRUE(wait_received(" どれかのキーを押すとメニューに戻ります。"));
  t.type("");
  ASSERT_TRUE(wait_received(" 番号(1 ... 9)を選択して下さい:"));
  t.type("9");
  ASSERT_TRUE(wait_received(" Program END."));
  EXPECT_TRUE(t.ended_with_status_zero()) << t.screen();
  t.tmux({"pipe-pane", "-t", "roof"});
  std::string bytes = file_bytes(received);

  const std::string report =
      "\x1b[2J\x1b[H\r\n\r\n ｢円錐屋根の面積計算｣（完全円錐形）(Version 1.00)\r\n"
      " (C) 2026 屋根面積計算グループ\r\n"
      "\r\n *** 入力データ ***"
      "\r\n\r\n     半径:  3000.000   高さ:  1200.000  働き:   180.500  (mm)"
      "\r\n     円周方向角度： 90.000   (度)"
      "\r\n"
      "\r\n *** 計算結果 ***"
      "\r\n\r\n     勾  配:      .400   (syosu)  勾配角度:21.8014   (deg.)"
      "\r\n     斜  長:  3231.099   円周長さ:  4712.389   (mm)"
      "\r\n     屋根面積:   7.613   (m2)"
      "\r\n\f\b \r"
      "\r\n どれかのキーを押すとメニューに戻ります。\r\n";
  const std::string menu =
      "\x1b[2J\x1b[H\r\n\r\n「屋根面積の計算」(Version 1.00) \r\n"
      " (C) 2026 屋根面積計算グループ\r\n"
      "\r\n ***** 面積計算メニュー *****\r\n"
      "\r\n  1 .. ドーム屋根 (半球面形)  \r\n"
      "  2 .. ドーム屋根 (球帯形状)  \r\n"
      "  3 .. 円　錐屋根 (完全円錐)  \r\n"
      "  4 .. 円　錐屋根 (円錐台形)  \r\n"
      "  5 .. アーチ屋根 (完全ｱｰﾁ)   \r\n"
      "  6 .. アーチ屋根 (球帯ｱｰﾁ)   \r\n"
      "  7 .. ドーナツ屋根(山形断面) \r\n"
      "  8 .. ドーナツ屋根(ｱｰﾁ断面 ) \r\n"
      "\r\n  9 .. 終  了  \r\n"
      "\r\n 番号(1 ... 9)を選択して下さい:";
  EXPECT_NE(bytes.find(as_received(report)), std::string::npos);
  EXPECT_NE(bytes.find(as_received(menu)), std::string::npos);
  EXPECT_NE(bytes.find(as_received(" Program END.\r\n")), std::string::npos);
  EXPECT_EQ(bytes.find(U(u8"屋根")), std::string::npos);  // nothing was converted
}

}  // namespace
}  // namespace roof_test
