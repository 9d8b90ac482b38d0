#!/usr/bin/env bash
# ROOFWEB under load on loopback (wrk, 16 connections): the computation of one CONEFULL row against
# a static answer of the same size from the same server, in turn, each run three times. Prints the
# requests a second and the p99 latency of both, and the ratio of their costs (the static rate over
# the computation's, from the median runs). Ends with status 1 when a run has an error or a
# dropped connection, serves fewer than 100000 requests, or the ratio is above 1.5.
#
# Usage: bench/roofweb_load.sh [BUILD_DIR [SECONDS]]   (apt-get install wrk)
set -euo pipefail
build=${1:-build}
seconds=${2:-8}
server_program=$build/bench/roofweb_bench_server
[ -x "$server_program" ] || { echo "missing $server_program: build first" >&2; exit 2; }
command -v wrk >/dev/null || { echo "wrk is missing: apt-get install wrk" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)

export ROOF_BENCH_BODY='{"rows":[["3000","1200","90"]]}'
work=$(mktemp -d)
"$server_program" "$ROOF_BENCH_BODY" > "$work/address" &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/address" ] && break; sleep 0.1; done
read -r url size < "$work/address"
echo "server $url, answer of $size bytes; wrk: 4 threads, 16 connections, ${seconds}s a run"

failed=0
# One wrk run: prints "requests rate p99_ms"; a run with errors or too few requests fails.
load() {
  local out
  out=$(wrk -t4 -c16 -d"${seconds}s" --latency "$@")
  local requests rate p99 unit
  requests=$(awk '/requests in/ {print $1}' <<<"$out")
  rate=$(awk '/Requests\/sec/ {print $2}' <<<"$out")
  read -r p99 unit < <(awk '$1 == "99%" {v = $2; u = v; sub(/[0-9.]+/, "", u); sub(/[a-z]+$/, "", v); print v, u}' <<<"$out")
  case $unit in us) p99=$(awk -v v="$p99" 'BEGIN {print v / 1000}') ;; s) p99=$(awk -v v="$p99" 'BEGIN {print v * 1000}') ;; esac
  if grep -qE "Socket errors|Non-2xx" <<<"$out" || [ "$requests" -lt 100000 ]; then
    echo "$out" >&2
    failed=1
  fi
  echo "$requests $rate $p99"
}

for round in 1 2 3; do
  load "${url}bench/static" > "$work/static.$round"
  load -s "$here/roofweb_compute.lua" "${url}api/shapes/CONEFULL/rows" > "$work/compute.$round"
  echo "round $round: static $(cat "$work/static.$round"), computation $(cat "$work/compute.$round")  (requests, a second, p99 ms)"
done
median() { sort -n -k2 "$@" | sed -n 2p; }
read -r _ static_rate static_p99 < <(median "$work"/static.*)
read -r _ compute_rate compute_p99 < <(median "$work"/compute.*)
ratio=$(awk -v s="$static_rate" -v c="$compute_rate" 'BEGIN {printf "%.3f", s / c}')
echo "static answer:  $static_rate requests a second, p99 $static_p99 ms"
echo "computation:    $compute_rate requests a second, p99 $compute_p99 ms"
echo "ratio (cost of the computation over the static answer): $ratio  (target <= 1.5)"
awk -v r="$ratio" 'BEGIN {exit !(r <= 1.5)}' || failed=1
exit $failed
