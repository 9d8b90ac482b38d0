#!/usr/bin/env bash
# The rate of ROOFCALC in csv mode for CONEFULL, against a baseline that reads the same rows,
# parses the same fields and prints as many values with no computation: the rows a second of
# both and the ratio of their times. Each is timed as the best of five runs; both are
# single-threaded, so each runs on one core.
#
# Usage: bench/roofcalc_rate.sh [BUILD_DIR [ROWS [TARGET]]]
#   BUILD_DIR  the CMake build folder (default: build)
#   ROWS       rows of input (default: 2000000)
#   TARGET     rows a second ROOFCALC must reach, or 0 for none (default: 1000000); the script
#              ends with status 1 below it
set -euo pipefail

build=${1:-build}
rows=${2:-2000000}
target=${3:-1000000}
roofcalc=$build/bin/ROOFCALC
baseline=$build/bench/roofcalc_baseline
for program in "$roofcalc" "$baseline"; do
  [ -x "$program" ] || { echo "missing $program: build first" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Cone roofs of the sizes an estimator meets: radii in mm with a decimal, heights above a tenth
# of the radius, any angle in whole degrees.
awk -v n="$rows" 'BEGIN {
  srand(1)
  for (i = 0; i < n; i++) {
    R = 1000 + int(rand() * 90000) / 10
    H = int(R * (0.2 + rand())) + 1
    A = 1 + int(rand() * 360)
    printf "%.1f,%d,%d\n", R, H, A
  }
}' > "$work/rows.csv"

# Both must have written a line for every row (ROOFCALC a header too) and ROOFCALC no error.
lines=$("$roofcalc" CONEFULL --format csv "$work/rows.csv" | wc -l)
[ "$lines" -eq $((rows + 1)) ] || { echo "ROOFCALC wrote $lines lines for $rows rows" >&2; exit 1; }
failed=$("$roofcalc" CONEFULL --format json "$work/rows.csv" | grep -c '"error"' || true)
[ "$failed" -eq 0 ] || { echo "ROOFCALC failed $failed rows" >&2; exit 1; }
lines=$("$baseline" "$work/rows.csv" | wc -l)
[ "$lines" -eq "$rows" ] || { echo "the baseline wrote $lines lines for $rows rows" >&2; exit 1; }

# The best of five runs, in seconds.
best_time() {
  local best="" start end took
  for _ in 1 2 3 4 5; do
    start=$(date +%s.%N)
    "$@" > /dev/null
    end=$(date +%s.%N)
    took=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }')
    if [ -z "$best" ] || awk -v t="$took" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$took; fi
  done
  echo "$best"
}

t_roofcalc=$(best_time "$roofcalc" CONEFULL --format csv "$work/rows.csv")
t_baseline=$(best_time "$baseline" "$work/rows.csv")

awk -v n="$rows" -v r="$t_roofcalc" -v b="$t_baseline" -v target="$target" 'BEGIN {
  rate = n / r
  printf "rows:      %d (CONEFULL, --format csv)\n", n
  printf "ROOFCALC:  %.3f s  %.0f rows/s\n", r, rate
  printf "baseline:  %.3f s  %.0f rows/s\n", b, n / b
  printf "ratio ROOFCALC/baseline time: %.2f\n", r / b
  if (target > 0) {
    printf "target %d rows/s: %s\n", target, (rate >= target ? "met" : "NOT met")
    exit rate < target
  }
}'
