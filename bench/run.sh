#!/usr/bin/env bash
# The start-up benchmark of the suite. Each program runs its worked example with the report on the
# console and with the report to a printer file, and the menu runs a session (3, a cone, back, 9)
# with all its process starts; each side by side with a baseline, a minimal static C program
# (bench/baseline.c) that reads the same typed lines and writes as many bytes. Prints the ratio of
# the median times and of the peak resident memory (GNU time) and exits 1 when a ratio is over its
# target. A benchmark, not a test: CI does not run it.
#
#   bench/run.sh
#
# Settings: BUILD_DIR (build), BENCH_ROUNDS (60), BENCH_RUNS (10 a command a round), BENCH_WARMUP
# (3 a command a round), BENCH_PROGRAMS (all eight; the menu session always runs).
#
# The typed lines come from a regular file opened as standard input, as "PROGRAM < typed.txt" in a
# shell: bench/feed.c opens it and replaces itself with the program, and the same for the baseline.
#
# The times of a shared machine jump with the load of others, for a fraction of a second or for
# several seconds, so a program and its baseline are timed in many short rounds: each round is one
# hyperfine run of all the commands of a program (in turn forwards and backwards). A round in which
# a command's median is over 1.5 times its best round's was slowed by others and is left out; the
# median is taken over the runs of the quiet rounds.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
rounds=${BENCH_ROUNDS:-60}
runs=${BENCH_RUNS:-10}
warmup=${BENCH_WARMUP:-3}
time_target_sjis=1.3
time_target_utf8=1.5
memory_target=1.5

missing=()
command -v hyperfine >/dev/null || missing+=(hyperfine)
/usr/bin/time -f %M -o /dev/null /bin/sh -c : 2>/dev/null || missing+=(time)  # GNU time
command -v cc >/dev/null || missing+=(gcc)
command -v cmake >/dev/null || missing+=(cmake)
if ((${#missing[@]})); then
  echo "bench: ${missing[*]} missing; install with: apt-get install -y ${missing[*]}" >&2
  exit 2
fi

out=$build/bench
run=$out/run
# hyperfine splits each command at blanks.
if [[ $out =~ [[:space:]] ]]; then
  echo "bench: the build folder's path must hold no blanks: $build" >&2
  exit 2
fi
rm -rf "$out"
mkdir -p "$out" "$run"

echo "building the suite in $build"
if ! { cmake -S "$root" -B "$build" && cmake --build "$build" -j"$(nproc)"; } >"$out/build.log" 2>&1
then
  tail -n 30 "$out/build.log" >&2
  exit 1
fi
cc -O2 -static -o "$out/baseline" "$root/bench/baseline.c"
if [ "$(uname -m)" = x86_64 ]; then
  cc -Os -static -nostdlib -ffreestanding -fno-builtin -fno-stack-protector -DFEED_NO_LIBC \
    -o "$out/feed" "$root/bench/feed.c"
else
  cc -O2 -static -o "$out/feed" "$root/bench/feed.c"
fi
# The resident memory of a run counts the pages of its program file that are mapped, and how many
# a page fault maps depends on how the file came into the page cache. The programs and the
# baseline run from copies made alike, so that both sides start from the same state.
cp "$build"/bin/* "$out/baseline" "$run/"
feed=$out/feed
base=$run/baseline

# The worked example of each program: its typed values before the print question.
programs=(${BENCH_PROGRAMS:-CAPFULL CAPZONE CONECUT CONEFULL RINGGBL RINGVLT VLTFULL VLTZONE})
declare -A example=(
  [CAPFULL]="5000 1000 0.05 90"
  [CAPZONE]="3000 1000 500 90"
  [CONECUT]="2500 500 1000 90"
  [CONEFULL]="3000 1200 90"
  [RINGGBL]="9000 6000 3000 1500 1000 45"
  [RINGVLT]="9000 6000 3000 1500 0.05 60"
  [VLTFULL]="5000 1000 10000 3000 0.05"
  [VLTZONE]="5000 2000 1000 10000 3000"
)

# typed FILE VALUES DESTINATION: the values, the print answer, the paper pause and the end pause.
typed() {
  local v
  : >"$1"
  for v in $2; do printf '%s\n' "$v" >>"$1"; done
  printf '%s\n\n\n' "$3" >>"$1"
}

# in_run ENCODING COMMAND...: runs a command in the run folder with the suite's settings.
in_run() {
  local enc=$1
  shift
  (cd "$run" && LANG=C ROOF_ENCODING=$enc ROOF_PRINTER=${printer_file:-$out/printer} exec "$@")
}

# run_once ENCODING INPUT PROGRAM: one run; stdout, stderr and the printer file land in
# $out/once.*; returns the exit status.
run_once() {
  rm -f "$out/once.prn"
  printer_file=$out/once.prn in_run "$1" "$feed" "$2" "./$3" >"$out/once.out" 2>"$out/once.err"
}

# count ENCODING INPUT PROGRAM: runs it once and sets out_bytes and printer_bytes; a run that
# fails ends the benchmark.
count() {
  local rc=0
  run_once "$@" || rc=$?
  if ((rc != 0)) || [ -s "$out/once.err" ]; then
    echo "bench: $3 ($1) on $(basename "$2") ended with status $rc:" >&2
    cat "$out/once.err" >&2
    exit 1
  fi
  out_bytes=$(wc -c <"$out/once.out")
  printer_bytes=0
  if [ -f "$out/once.prn" ]; then printer_bytes=$(wc -c <"$out/once.prn"); fi
}

# The utf-8 mode exists when a program accepts ROOF_ENCODING=utf-8 and then writes other bytes
# than in sjis mode, all of them valid UTF-8.
utf8_available() {
  typed "$out/probe.txt" "${example[CONEFULL]}" 2
  count sjis "$out/probe.txt" CONEFULL.EXE
  cp "$out/once.out" "$out/probe.sjis"
  run_once utf-8 "$out/probe.txt" CONEFULL.EXE || return 1
  [ -s "$out/once.err" ] && return 1
  cmp -s "$out/once.out" "$out/probe.sjis" && return 1
  iconv -f UTF-8 -t UTF-8 <"$out/once.out" >/dev/null 2>&1
}

# peak_rss ENCODING COMMAND...: the largest peak resident set (KiB) of five runs.
peak_rss() {
  local enc=$1 max=0 kb i
  shift
  for i in 1 2 3 4 5; do
    in_run "$enc" /usr/bin/time -f %M -o "$out/rss.txt" "$@" >/dev/null 2>&1 || true
    kb=$(tail -n 1 "$out/rss.txt")
    if ((kb > max)); then max=$kb; fi
  done
  echo "$max"
}

# timed_rounds ENCODING NAME [-n CASE COMMAND]...: the rounds of hyperfine runs of the commands;
# every run's time (s) lands in $out/NAME.ENCODING.times as "ROUND CASE TIME", the quiet rounds in
# $out/NAME.ENCODING.quiet. Rounds are added while fewer than half of them are quiet, up to three
# times their number.
timed_rounds() {
  local enc=$1 name=$2 r=0 quiet=0 i
  shift 2
  local -a args=("$@") order
  local times=$out/$name.$enc.times
  echo "timing $name ($enc): rounds of $runs runs a command"
  while ((r < rounds || (2 * quiet < rounds && r < 3 * rounds))); do
    r=$((r + 1))
    order=()
    if ((r % 2)); then
      order=("${args[@]}")
    else
      for ((i = ${#args[@]} - 3; i >= 0; i -= 3)); do order+=("${args[@]:i:3}"); done
    fi
    if ! in_run "$enc" hyperfine -N --style basic --warmup "$warmup" --runs "$runs" \
      --export-json "$out/round.json" "${order[@]}" >>"$out/hyperfine.log" 2>&1; then
      tail -n 20 "$out/hyperfine.log" >&2
      exit 1
    fi
    awk -v r="$r" '/"command":/ { sub(/^[^:]*: "/, ""); sub(/",?$/, ""); c = $0 }
         /"times":/ { t = 1; next }
         t && /\]/ { t = 0 }
         t { gsub(/[ ,]/, ""); print r, c, $0 }' "$out/round.json" >>"$times"
    if ((r >= rounds)); then
      quiet_rounds "$times" >"$out/$name.$enc.quiet"
      quiet=$(wc -l <"$out/$name.$enc.quiet")
    fi
  done
  echo "  $quiet of $r rounds quiet"
  rounds_kept="$quiet/$r"
  rm -f "$out/round.json" "$out/printer"
}

# quiet_rounds TIMES: the rounds in which the median of every case is within quiet_factor of that
# case's lowest round median: the others were slowed by the load of other processes.
quiet_factor=1.5
quiet_rounds() {
  sort -k1,1n -k2,2 -k3,3g "$1" | awk -v f="$quiet_factor" '
    function close_group() {
      if (n == 0) return
      m = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
      med[gr, gc] = m
      if (!(gc in best) || m < best[gc]) best[gc] = m
      seen[gr] = 1
      cases[gc] = 1
    }
    $1 != gr || $2 != gc { close_group(); gr = $1; gc = $2; n = 0 }
    { v[++n] = $3 }
    END {
      close_group()
      for (r in seen) {
        ok = 1
        for (c in cases) if (!((r, c) in med) || med[r, c] > f * best[c]) ok = 0
        if (ok) print r
      }
    }'
}

# median_ms TIMES QUIET CASE: the median of the case's times in the quiet rounds, in ms.
median_ms() {
  awk -v c="$3" 'NR == FNR { q[$1] = 1; next } ($1 in q) && $2 == c { print $3 }' "$2" "$1" |
    sort -g |
    awk '{ t[NR] = $1 } END { printf "%.3f", (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2) * 1000 }'
}

results=()  # a line a case: program case encoding base_ms prog_ms time_target base_kb prog_kb rounds

# measure PROGRAM CASE ENCODING PROGRAM_COMMAND BASELINE_COMMAND: records a case from the times of
# its rounds and the peak memory of both commands.
measure() {
  local times=$out/$1.$3.times quiet=$out/$1.$3.quiet target base_kb prog_kb base_ms prog_ms
  local -a prog_cmd base_cmd
  read -r -a prog_cmd <<<"$4"
  read -r -a base_cmd <<<"$5"
  target=$time_target_sjis
  if [ "$3" = utf-8 ]; then target=$time_target_utf8; fi
  base_kb=$(peak_rss "$3" "${base_cmd[@]}")
  prog_kb=$(peak_rss "$3" "${prog_cmd[@]}")
  base_ms=$(median_ms "$times" "$quiet" "baseline/$2")
  prog_ms=$(median_ms "$times" "$quiet" "$1/$2")
  results+=("$1 $2 $3 $base_ms $prog_ms $target $base_kb $prog_kb $rounds_kept")
}

# bench_program ENCODING PROGRAM: the console and the printer case, side by side in each round.
bench_program() {
  local enc=$1 p=$2 console printer lines bc pc bp pp
  console=$out/$p.console.txt
  printer=$out/$p.printer.txt
  typed "$console" "${example[$p]}" 2
  typed "$printer" "${example[$p]}" 1
  lines=$(wc -l <"$console")
  count "$enc" "$console" "$p.EXE"
  bc="$feed $console $base $out_bytes $lines"
  count "$enc" "$printer" "$p.EXE"
  bp="$feed $printer $base $out_bytes $lines $printer_bytes"
  pc="$feed $console ./$p.EXE"
  pp="$feed $printer ./$p.EXE"
  timed_rounds "$enc" "$p" -n baseline/console "$bc" -n "$p/console" "$pc" \
    -n baseline/printer "$bp" -n "$p/printer" "$pp"
  measure "$p" console "$enc" "$pc" "$bc"
  measure "$p" printer "$enc" "$pp" "$bp"
}

# bench_menu ENCODING: 3, the cone's typed lines, 9; the baseline starts a second baseline for the
# cone as the menu starts CONEFULL.
bench_menu() {
  local enc=$1 cone session cone_out cone_lines bm pm
  cone=$out/menu.cone.txt
  session=$out/menu.session.txt
  typed "$cone" "${example[CONEFULL]}" 2
  { echo 3; cat "$cone"; echo 9; } >"$session"
  cone_lines=$(wc -l <"$cone")
  count "$enc" "$cone" CONEFULL.EXE
  cone_out=$out_bytes
  count "$enc" "$session" ROOFMENU
  bm="$feed $session $base $((out_bytes - cone_out)) 2 --start 1 $base $cone_out $cone_lines"
  pm="$feed $session ./ROOFMENU"
  timed_rounds "$enc" ROOFMENU -n baseline/session "$bm" -n ROOFMENU/session "$pm"
  measure ROOFMENU session "$enc" "$pm" "$bm"
}

encodings=(sjis)
if utf8_available; then
  encodings+=(utf-8)
  utf8_note="utf-8 mode: measured"
else
  utf8_note="utf-8 mode: not available"
fi

for enc in "${encodings[@]}"; do
  for p in "${programs[@]}"; do bench_program "$enc" "$p"; done
  bench_menu "$enc"
done
rm -f "$out"/once.* "$out"/probe.* "$out"/printer* "$out/rss.txt"

echo
echo "$(nproc) cores, Linux $(uname -r), $(hyperfine --version), $runs runs a command a round," \
  "load average $(cut -d ' ' -f 1-3 /proc/loadavg)"
echo "median times in ms over the quiet rounds (rounds: quiet of all), peak resident memory in KiB"
echo "targets: time $time_target_sjis (sjis) and $time_target_utf8 (utf-8), memory $memory_target"
echo "$utf8_note"
echo
printf '%s\n' "${results[@]}" | awk -v mt="$memory_target" '
  BEGIN {
    printf "%-9s %-8s %-5s %9s %9s %6s %9s %9s %6s %7s\n", "program", "case", "mode", "baseline",
      "program", "ratio", "base KiB", "prog KiB", "ratio", "rounds"
  }
  {
    t = $5 / $4
    m = $8 / $7
    bad = ""
    if (t > $6) bad = bad "  time over " $6
    if (m > mt) bad = bad "  memory over " mt
    if (bad != "") over++
    printf "%-9s %-8s %-5s %9.3f %9.3f %6.2f %9d %9d %6.2f %7s%s\n", $1, $2, $3, $4, $5, t, $7, $8,
      m, $9, bad
  }
  END { print over + 0 >"/dev/stderr" }' 2>"$out/over.txt"
count_over=$(cat "$out/over.txt")
echo
echo "hyperfine's own reports: $out/hyperfine.log; every run's time: $out/*.times"
if ((count_over > 0)); then
  echo "$count_over case(s) over target"
  exit 1
fi
echo "every target holds"
