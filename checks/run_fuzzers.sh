#!/usr/bin/env bash
# Builds the fuzz preset (clang++) and runs each fuzz target for SECONDS seconds, starting from its
# kept corpus in checks/fuzz/corpus/. New inputs collect in build-fuzz/runs/, not in the kept corpus.
# An input that makes a target fail is copied into the kept corpus as finding-*, so it replays in
# every later test run once committed.
#
#   checks/run_fuzzers.sh [SECONDS] [WORKERS]     (default 15 seconds, 1 worker)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-15}
workers=${2:-1}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)" >/dev/null

# Runs one target and reports it: its status is 1 when the target found something.
fuzz_one() {
  local target=$1
  local kept=checks/fuzz/corpus/$target
  local run=build-fuzz/runs/$target
  mkdir -p "$run/new"
  rm -f "$run"/crash-* "$run"/leak-* "$run"/timeout-* "$run"/oom-*
  local args=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1 -artifact_prefix="$run/")
  if [ "$workers" -gt 1 ]; then args+=(-fork="$workers"); fi
  # A request's words, and room for a head beyond its bound.
  if [ "$target" = http_request ]; then
    args+=(-dict=checks/fuzz/http_request.dict -max_len=20000)
  fi
  local status=0
  "build-fuzz/fuzz/${target}_fuzz" "${args[@]}" "$run/new" "$kept" >"$run.log" 2>&1 || status=$?
  echo "== ${target}_fuzz: $seconds s, $workers worker(s)"
  # The closing figures: executions, speed, corpus.
  grep -E '^(Done [0-9]+ runs|stat::number_of_executed_units|stat::average_exec_per_sec)' \
    "$run.log" || true
  grep -E '^#[0-9]+: cov' "$run.log" | tail -1 || true
  [ "$status" -eq 0 ] && return 0
  echo "${target}_fuzz FAILED (status $status); its report is in $run.log:"
  grep -E '^(==[0-9]+==|SUMMARY|.*differ|.*field of the line|broken:)' "$run.log" | head -20 || true
  for finding in "$run"/crash-* "$run"/leak-* "$run"/timeout-* "$run"/oom-*; do
    [ -e "$finding" ] || continue
    cp "$finding" "$kept/finding-$(basename "$finding" | cut -d- -f2)"
    echo "kept as a regression input: $kept/finding-$(basename "$finding" | cut -d- -f2)"
  done
  return 1
}

# The targets side by side, each on a processor of its own; their reports one after another.
targets=(input_field record_format http_request)
mkdir -p build-fuzz/runs
for target in "${targets[@]}"; do
  fuzz_one "$target" >"build-fuzz/runs/$target.report" 2>&1 &
done
failed=0
for job in $(jobs -p); do wait "$job" || failed=1; done
for target in "${targets[@]}"; do cat "build-fuzz/runs/$target.report"; done
exit $failed
