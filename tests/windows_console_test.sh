#!/bin/sh
# The Windows programs in a real console: Wine inside tmux gives them a Windows console on a
# terminal. The console's code page comes from the Windows locale, which Wine takes from the
# POSIX one: ja_JP.UTF-8 gives a Japanese Windows (code page 932), en_US.UTF-8 an English one
# (437); the two locales are made for the test in its own folder (LOCPATH). chcp shows the code
# page; then ROOFMENU.EXE shows its menu and ends with 9, and a cone is typed key by key into
# CONEFULL.EXE (the values, the report on the console, the pauses). The checks are on the lines
# the terminal shows, the screen clear's cursor at the top left included. The terminal is UTF-8:
# at 932 the console converts the programs' Shift JIS bytes, at 437 the programs write through the
# wide-character interface.
# Usage: windows_console_test.sh BIN_DIR WINE_RUN
set -u
bin=$(realpath "$1") wine_run=$(realpath "$2")
command -v tmux >/dev/null || { echo "tmux is missing: skipped"; exit 77; }
work=$(mktemp -d /tmp/roof-console-XXXXXX)
socket=roof-console-$$-0 sessions=0
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL (code page $page): $*"
  tmux -L "$socket" capture-pane -p -t roof | sed 's/^/  | /'
  failures=$((failures + 1))
}

# The pane's lines, trailing blanks removed.
screen() {
  tmux -L "$socket" capture-pane -p -t roof | sed 's/ *$//'
}

# Waits up to 60 seconds until the pane shows the line $1 (a whole line, trailing blanks removed).
wait_for() {
  i=0
  while [ $i -lt 600 ]; do
    screen | grep -qxF -- "$1" && return 0
    sleep 0.1
    i=$((i + 1))
  done
  fail "never showed: $1"
  return 1
}

# The pane's first lines are exactly the lines of file $1: the screen was cleared and the cursor
# put at the top left before they were written.
expect_top() {
  screen | head -n "$(wc -l <"$1")" >"$work/top"
  cmp -s "$1" "$work/top" || { fail "screen differs from $(basename "$1"):"; diff "$1" "$work/top"; }
}

# Types a line once the program waits for it. Keys that reach Wine's console before a program's
# read has begun can be lost there, so the prompt is given a moment after it appears.
type_line() {
  sleep 2
  tmux -L "$socket" send-keys -t roof -l -- "$1"
  sleep 0.2
  tmux -L "$socket" send-keys -t roof Enter
}

cat >"$work/menu" <<'EOF'


「屋根面積の計算」(Version 1.00)
 (C) 2026 屋根面積計算グループ

 ***** 面積計算メニュー *****

  1 .. ドーム屋根 (半球面形)
  2 .. ドーム屋根 (球帯形状)
  3 .. 円　錐屋根 (完全円錐)
  4 .. 円　錐屋根 (円錐台形)
  5 .. アーチ屋根 (完全ｱｰﾁ)
  6 .. アーチ屋根 (球帯ｱｰﾁ)
  7 .. ドーナツ屋根(山形断面)
  8 .. ドーナツ屋根(ｱｰﾁ断面 )

  9 .. 終  了

 番号(1 ... 9)を選択して下さい:
EOF
cat >"$work/report" <<'EOF'


 ｢円錐屋根の面積計算｣（完全円錐形）(Version 1.00)
 (C) 2026 屋根面積計算グループ

 *** 入力データ ***

     半径:  3000.000   高さ:  1200.000  働き:   180.500  (mm)
     円周方向角度： 90.000   (度)

 *** 計算結果 ***

     勾  配:      .400   (syosu)  勾配角度:21.8014   (deg.)
     斜  長:  3231.099   円周長さ:  4712.389   (mm)
     屋根面積:   7.613   (m2)

 どれかのキーを押すとメニューに戻ります。
EOF

# Runs a command line in a fresh tmux session of 100 by 40 cells in the suite's folder.
start() {
  # A server of its own for each session: a new session must not reach a server that is ending.
  tmux -L "$socket" kill-server 2>/dev/null
  sessions=$((sessions + 1))
  socket=roof-console-$$-$sessions
  tmux -L "$socket" new-session -d -s roof -x 100 -y 40 -c "$bin" "$1; sleep 600"
}

mkdir "$work/locale"
for locale in ja_JP en_US; do
  localedef -i $locale -c -f UTF-8 "$work/locale/$locale.UTF-8" ||
    { echo "localedef cannot make $locale.UTF-8: skipped"; exit 77; }
done

# A cone on the console from the dialog's first prompt: its report, then the end pause.
cone_session() {
  wait_for " 円錐半径 R(mm)を入力：" || return 1
  type_line 3000
  wait_for " 円錐高さ H(mm)を入力：" || return 1
  type_line 1200
  wait_for " 円周方向角度(度)を入力：" || return 1
  type_line 90
  wait_for "  (1..印字する   2..印字しない):" || return 1
  type_line 2
  wait_for " 準備が出来たらキーをどれか押して下さい" || return 1
  type_line ""
  wait_for " どれかのキーを押すとメニューに戻ります。" || return 1
  expect_top "$work/report"
}

for page in 932 437; do
  locale=$([ $page = 932 ] && echo ja_JP.UTF-8 || echo en_US.UTF-8)
  wine="env LOCPATH='$work/locale' LANG=$locale ROOF_PRINTER='$work/printer' '$wine_run'"
  start "$wine cmd /c chcp"
  wait_for "$([ $page = 932 ] && echo "現在のコード ページ: 932" || echo "Active code page: 437")" ||
    continue
  start "$wine ROOFMENU.EXE"
  wait_for " 番号(1 ... 9)を選択して下さい:" || continue
  expect_top "$work/menu"
  # Keys typed into the menu under this Wine reach its console misplaced and are lost there (by
  # hand, after a pause, they arrive), so the report is shown by CONEFULL.EXE started alone.
  type_line 9
  wait_for " Program END." || continue
  start "$wine CONEFULL.EXE"
  cone_session
done
[ "$failures" -eq 0 ] && echo "both code pages: every screen as expected"
[ "$failures" -eq 0 ]
