#!/usr/bin/env python3
"""ROOFWEB's estimates at the size of an office that keeps them for years, on loopback.

The bench makes its stores itself, through the API as the page does (each estimate POSTed, so
every figure is the server's own): SMALL estimates of 5 roofs, LARGE estimates of 5 roofs, and
WIDE estimates of 1,000 roofs, each store served by a ROOFWEB of its own. On each it measures,
one request after another on one kept-alive connection, the answer times (from the request's
first byte sent to the answer's last byte read; the client's own JSON outside them) of:

- the first page of the list;
- a search of 1, 2 and 3 or more characters, each both for a text that many estimates hold (the
  page fills early) and for one that none holds (the whole store is searched);
- opening one estimate (GET), a different one each time;
- saving one (PUT over the revision the last save answered), its notes changed a little.

It prints p50, p99 and max of each, the ratio of p99 on the LARGE store to p99 on the SMALL one,
and the server's resident memory after the run, and ends with status 1 when a p99 is 10 ms or
more, a ratio passes 1.5, the memory passes 64 MiB, or an answer is not the one expected.

Usage: bench/roofweb_store.py BUILD_DIR [--small 1000] [--large 100000] [--wide 1000]
                                        [--requests 300] [--smoke]
--smoke: small stores and few requests, which check that the script and the server work, and
leave the times unjudged.
"""

import argparse
import http.client
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

TARGET_P99_MS = 10.0
TARGET_RATIO = 1.5
TARGET_RSS_MIB = 64.0
FILLING_CONNECTIONS = 8
PAGE = 50

# The words the names, clients and sites are made of: a store of an office in Japan, with some
# Latin letters and digits among them.
FAMILIES = ["山田", "佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "中村", "小林", "加藤"]
TRADES = ["工務店", "建設", "住宅", "設計", "不動産"]
PLACES = ["北区", "南町", "東台", "西原", "中央", "港", "緑ヶ丘", "桜台"]
BUILDINGS = ["邸", "倉庫", "体育館", "工場", "店舗", "Hall", "Dome"]
# The searches: (what, query). The common ones fill the first page at once; the rare ones are held
# by no estimate, so the whole store is searched.
SEARCHES = [
    ("1 character, common", "邸"),
    ("1 character, none", "鰻"),
    ("2 characters, common", "山田"),
    ("2 characters, none", "鰻丼"),
    ("3+ characters, common", "工務店"),
    ("3+ characters, none", "鰻丼屋本店"),
]
ROWS = [
    ("CONEFULL", ["3000", "1200", "90"]),
    ("CONECUT", ["2500", "500", "1000", "90"]),
    ("CAPFULL", ["3000", "800", "0.1", "180"]),
    ("VLTFULL", ["3000", "1500", "10000", "3000", "0.05"]),
    ("RINGVLT", ["9000", "6000", "3000", "1500", ".05", "60"]),
]


def estimate_body(i, roofs):
    family = FAMILIES[i % len(FAMILIES)]
    rows = []
    for r in range(roofs):
        shape, values = ROWS[r % len(ROWS)]
        rows.append({"shape": shape, "values": values, "label": f"棟{r + 1}",
                     "count": 1, "unit_price": 4500})
    return {
        "name": f"{family}{BUILDINGS[i % len(BUILDINGS)]} 屋根改修 No.{i}",
        "client": f"{FAMILIES[(i // 7) % len(FAMILIES)]}{TRADES[i % len(TRADES)]}",
        "site": f"{PLACES[i % len(PLACES)]} {i % 97}-{i % 13}",
        "notes": "足場別途",
        "rows": rows,
    }


class Client:
    """One kept-alive connection, sending as the page does (its origin on every change)."""

    def __init__(self, port):
        self.port = port
        self.connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30)

    def ask(self, method, path, body=None):
        return self.read(self.send(method, path, self.encoded(body)))

    @staticmethod
    def encoded(body):
        return None if body is None else json.dumps(body).encode()

    def send(self, method, path, data):
        """The answer's status and bytes: the exchange alone, the client's JSON left out."""
        headers = {}
        if data is not None:
            headers = {"Content-Type": "application/json",
                       "Origin": f"http://127.0.0.1:{self.port}"}
        self.connection.request(method, path, body=data, headers=headers)
        answer = self.connection.getresponse()
        return answer.status, answer.read()

    @staticmethod
    def read(sent):
        status, text = sent
        return status, json.loads(text) if text else None

    def close(self):
        self.connection.close()


def start_server(build_dir, data):
    program = os.path.join(build_dir, "bin", "ROOFWEB")
    if not os.access(program, os.X_OK):
        sys.exit(f"roofweb_store: missing {program}: build first")
    server = subprocess.Popen([program, "--port", "0", "--no-browser", "--data", data],
                              stdout=subprocess.PIPE, text=True)
    line = server.stdout.readline()
    if "http://127.0.0.1:" not in line:
        server.kill()
        sys.exit(f"roofweb_store: ROOFWEB did not start: {line!r}")
    return server, int(line.rsplit(":", 1)[1].strip().rstrip("/"))


def fill(port, count, roofs):
    """Makes `count` estimates of `roofs` roofs through the API; their ids, in order made."""
    ids = [0] * count
    failures = []

    def work(part):
        client = Client(port)
        for i in range(part, count, FILLING_CONNECTIONS):
            status, answer = client.ask("POST", "/api/estimates", estimate_body(i, roofs))
            if status != 201:
                failures.append(f"estimate {i}: {status} {answer}")
                return
            ids[i] = answer["id"]
        client.close()

    threads = [threading.Thread(target=work, args=(p,)) for p in range(FILLING_CONNECTIONS)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    if failures:
        sys.exit("roofweb_store: the store could not be made: " + failures[0])
    return ids


def timed(client, requests, request, check):
    """Answer times in ms of `requests` requests, each checked: from the first byte sent to the last
    one read, the client's own JSON (its body written, the answer read) outside the time."""
    times = []
    for i in range(requests):
        method, path, body = request(i)
        data = client.encoded(body)
        start = time.perf_counter()
        sent = client.send(method, path, data)
        times.append((time.perf_counter() - start) * 1000.0)
        status, answer = client.read(sent)
        problem = check(i, status, answer)
        if problem:
            sys.exit(f"roofweb_store: {method} {path}: {problem}")
    return sorted(times)


def percentile(sorted_times, share):
    return sorted_times[min(len(sorted_times) - 1, int(share * len(sorted_times)))]


def listed_page(query, expect_some):
    def check(_, status, answer):
        if status != 200:
            return f"{status} {answer}"
        if len(answer["estimates"]) > PAGE:
            return f"{len(answer['estimates'])} entries on one page"
        if expect_some and not answer["estimates"]:
            return "none found where many hold the text"
        if answer["next"] is not None and len(answer["estimates"]) != PAGE:
            return "a page that is not full names a next one"
        if not expect_some and answer["estimates"]:
            return f"{len(answer['estimates'])} found where none holds the text"
        return None
    path = "/api/estimates" + ("?q=" + urllib.parse.quote(query) if query else "")
    return (lambda _: ("GET", path, None)), check


def measure_store(client, ids, requests):
    """The answer times of every measured request on one store: {what: sorted ms}."""
    results = {}
    request, check = listed_page("", True)
    results["list, first page"] = timed(client, requests, request, check)
    for what, query in SEARCHES:
        request, check = listed_page(query, not what.endswith("none"))
        results["search, " + what] = timed(client, requests, request, check)

    step = max(1, len(ids) // requests)
    opened = lambda i: ("GET", f"/api/estimates/{ids[(i * step) % len(ids)]}", None)
    results["open one"] = timed(
        client, requests, opened,
        lambda i, status, answer: None if status == 200 and answer["id"] == ids[(i * step) % len(ids)]
        else f"{status}")

    status, saved = client.ask("GET", f"/api/estimates/{ids[len(ids) // 2]}")
    edit = {"id": saved["id"], "revision": saved["revision"]}

    def save(i):
        body = {k: saved[k] for k in ("name", "client", "site", "date", "tax_rate")}
        body["rows"] = [{k: row[k] for k in ("shape", "values", "label", "count", "unit_price")}
                        for row in saved["rows"]]
        body["notes"] = f"足場別途 ({i})"
        body["revision"] = edit["revision"]
        return "PUT", f"/api/estimates/{edit['id']}", body

    def saved_check(i, status, answer):
        if status != 200 or answer["revision"] != edit["revision"] + 1:
            return f"{status}: the save was not stored over revision {edit['revision']}"
        if answer["total"] != saved["total"]:
            return f"total {answer['total']} where {saved['total']} was stored"
        edit["revision"] = answer["revision"]
        return None

    results["save one"] = timed(client, requests, save, saved_check)
    return results


def resident_mib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def run_store(build_dir, folder, name, count, roofs, requests):
    data = os.path.join(folder, f"{name}.sqlite")
    server, port = start_server(build_dir, data)
    try:
        start = time.perf_counter()
        ids = fill(port, count, roofs)
        made = time.perf_counter() - start
        print(f"{name}: {count} estimates of {roofs} roofs made in {made:.1f} s")
        client = Client(port)
        results = measure_store(client, ids, requests)
        client.close()
        rss = resident_mib(server.pid)
    finally:
        server.terminate()
        server.wait(timeout=10)
    print(f"{'':34} {'p50 ms':>8} {'p99 ms':>8} {'max ms':>8}")
    for what, times in results.items():
        print(f"  {what:32} {percentile(times, 0.5):8.2f} {percentile(times, 0.99):8.2f} "
              f"{times[-1]:8.2f}")
    print(f"  resident memory after the run: {rss:.1f} MiB")
    return results, rss


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build_dir")
    parser.add_argument("--small", type=int, default=1000)
    parser.add_argument("--large", type=int, default=100000)
    parser.add_argument("--wide", type=int, default=1000)
    parser.add_argument("--requests", type=int, default=300)
    parser.add_argument("--smoke", action="store_true")
    args = parser.parse_args()
    if args.smoke:
        args.small, args.large, args.wide, args.requests = 60, 120, 10, 20

    folder = tempfile.mkdtemp(prefix="roofweb-store-")
    try:
        small, small_rss = run_store(args.build_dir, folder, "small", args.small, 5, args.requests)
        large, large_rss = run_store(args.build_dir, folder, "large", args.large, 5, args.requests)
        wide, wide_rss = run_store(args.build_dir, folder, "wide", args.wide, 1000, args.requests)
    finally:
        shutil.rmtree(folder, ignore_errors=True)

    faults = []
    print(f"p99 of the {args.large} estimates' store over the {args.small} estimates' one:")
    for what in small:
        ratio = percentile(large[what], 0.99) / percentile(small[what], 0.99)
        print(f"  {what:32} {ratio:6.2f}")
        if ratio > TARGET_RATIO:
            faults.append(f"{what}: p99 {ratio:.2f} times as long on the large store")
    for name, results, rss in (("small", small, small_rss), ("large", large, large_rss),
                               ("wide", wide, wide_rss)):
        for what, times in results.items():
            if percentile(times, 0.99) >= TARGET_P99_MS:
                faults.append(f"{name}, {what}: p99 {percentile(times, 0.99):.2f} ms")
        if rss >= TARGET_RSS_MIB:
            faults.append(f"{name}: {rss:.1f} MiB resident after the run")
    if args.smoke:
        print("smoke run: the times are not judged")
        return 0
    for fault in faults:
        print("over the target: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
