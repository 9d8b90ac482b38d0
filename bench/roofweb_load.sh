#!/usr/bin/env bash
# ROOFWEB under load on loopback (wrk, 16 connections): the computation of one CONEFULL row against
# a static answer of the same size from the same server, in turn, each run three times. Prints the
# requests a second and the p99 latency of both, and the ratio of their costs (the static rate over
# the computation's, from the median runs). Ends with status 1 when a run has an error or a
# dropped connection, serves fewer than 100000 requests, or the ratio is above 1.5.
#
# Beside them, in the same rounds, the estimates' store on a database file of the run's own: the
# GET of a stored estimate of three priced roofs against a static answer of its bytes, and a POST
# that saves a new one (a transaction on the disk each, as every save is), with the ratio of each
# to that static answer. These two ratios are printed, not judged: the second is the disk's; a run
# of them fails only on an error or fewer than 1000 requests.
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
# The estimate of the idle-load run's saves: three roofs, each computed on every read.
export ROOF_BENCH_ESTIMATE='{"name":"北棟の見積","client":"山田工務店","site":"横浜市中区","date":"2026-12-21","notes":"","tax_rate":10,"rows":[{"shape":"CONEFULL","values":["3000","1200","90"],"label":"北棟","count":1,"unit_price":3500},{"shape":"CAPFULL","values":["5000","1000","0.05","90"],"label":"南棟","count":2,"unit_price":1000},{"shape":"RINGVLT","values":["9000","6000","3000","1500",".05","360"],"label":"蔵","count":1,"unit_price":2800}]}'
work=$(mktemp -d)
"$server_program" "$ROOF_BENCH_BODY" "$work/estimates.sqlite" "$ROOF_BENCH_ESTIMATE" > "$work/address" &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/address" ] && break; sleep 0.1; done
[ -s "$work/address" ] || { echo "the bench server did not start" >&2; exit 2; }
read -r url size estimate_size < "$work/address"
export ROOF_BENCH_ORIGIN=${url%/}
echo "server $url, answer of $size bytes, stored estimate of $estimate_size bytes; wrk: 4 threads, 16 connections, ${seconds}s a run"

failed=0
# One wrk run: prints "requests rate p99_ms"; a run with errors or fewer requests than `least`
# (the first argument) fails.
load() {
  local least=$1 out
  shift
  out=$(wrk -t4 -c16 -d"${seconds}s" --latency "$@")
  local requests rate p99 unit
  requests=$(awk '/requests in/ {print $1}' <<<"$out")
  rate=$(awk '/Requests\/sec/ {print $2}' <<<"$out")
  read -r p99 unit < <(awk '$1 == "99%" {v = $2; u = v; sub(/[0-9.]+/, "", u); sub(/[a-z]+$/, "", v); print v, u}' <<<"$out")
  case $unit in us) p99=$(awk -v v="$p99" 'BEGIN {print v / 1000}') ;; s) p99=$(awk -v v="$p99" 'BEGIN {print v * 1000}') ;; esac
  if grep -qE "Socket errors|Non-2xx" <<<"$out" || [ "$requests" -lt "$least" ]; then
    echo "$out" >&2
    failed=1
  fi
  echo "$requests $rate $p99"
}

for round in 1 2 3; do
  load 100000 "${url}bench/static" > "$work/static.$round"
  load 100000 -s "$here/roofweb_compute.lua" "${url}api/shapes/CONEFULL/rows" > "$work/compute.$round"
  load 1000 "${url}bench/estimate" > "$work/estimate_static.$round"
  load 1000 "${url}api/estimates/1" > "$work/read.$round"
  load 1000 -s "$here/roofweb_create.lua" "${url}api/estimates" > "$work/create.$round"
  echo "round $round: static $(cat "$work/static.$round"), computation $(cat "$work/compute.$round"), estimate's static $(cat "$work/estimate_static.$round"), read $(cat "$work/read.$round"), saved $(cat "$work/create.$round")  (requests, a second, p99 ms)"
done
median() { sort -n -k2 "$@" | sed -n 2p; }
read -r _ static_rate static_p99 < <(median "$work"/static.*)
read -r _ compute_rate compute_p99 < <(median "$work"/compute.*)
read -r _ estimate_static_rate estimate_static_p99 < <(median "$work"/estimate_static.*)
read -r _ read_rate read_p99 < <(median "$work"/read.*)
read -r _ create_rate create_p99 < <(median "$work"/create.*)
cost() { awk -v s="$1" -v c="$2" 'BEGIN {printf "%.3f", s / c}'; }
ratio=$(cost "$static_rate" "$compute_rate")
echo "static answer:  $static_rate requests a second, p99 $static_p99 ms"
echo "computation:    $compute_rate requests a second, p99 $compute_p99 ms"
echo "ratio (cost of the computation over the static answer): $ratio  (target <= 1.5)"
echo "stored estimate's bytes, static:   $estimate_static_rate requests a second, p99 $estimate_static_p99 ms"
echo "stored estimate read (GET):        $read_rate requests a second, p99 $read_p99 ms"
echo "new estimate saved (POST):         $create_rate requests a second, p99 $create_p99 ms"
echo "ratio (cost of reading a stored estimate over the static answer of its bytes): $(cost "$estimate_static_rate" "$read_rate")"
echo "ratio (cost of saving a new estimate over the same static answer): $(cost "$estimate_static_rate" "$create_rate")"
awk -v r="$ratio" 'BEGIN {exit !(r <= 1.5)}' || failed=1
exit $failed
