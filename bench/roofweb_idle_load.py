#!/usr/bin/env python3
"""ROOFWEB's answer time while it holds many idle and slow connections, on loopback.

Four processes hold IDLE connections that send nothing (each one the server closes after its idle
bound is opened again at once) and SLOW clients that send a request head a byte a second (each one
started again when the server answers it 408 at its header bound), so the load is the same
throughout the run. Meanwhile a fresh client, in a process of its own so that the holders' work
does not delay its clock, sends REQUESTS computations of one CONEFULL row, spread evenly over
SECONDS, on one connection after another, most connections kept alive for a few requests. It
prints the answer times (p50, p99, max), the requests answered, and how many idle connections
were held on average, and ends with status 1 when a request is not answered, p99 is 50 ms or
more, or the load was not held (on average fewer than 95% of the idle connections).

With --save the fresh client makes an estimate of a few priced roofs and saves it REQUESTS times
instead, as the page saves it while it is edited: each PUT its stored fields, changed a little,
over the revision the last save answered. A second writer does the same to an estimate of its
own, and a third client sends the computations beside them, each in a process of its own, so that
the saves go to the database one transaction each while the idle connections are held. It prints
the answer times of both writers' saves and of the computations, and ends with status 1 as above,
and too when a save is not answered 200 with the revision one higher and the fields it sent, or
when an estimate as stored at the end is not its last save.

Usage: bench/roofweb_idle_load.py BUILD_DIR [--seconds 25] [--idle 10000] [--slow 8]
                                            [--requests 2000] [--save] [--smoke]
--smoke: a short run with a small load that checks the script and the server work, and leaves the
answer times unjudged.
"""

import argparse
import asyncio
import json
import multiprocessing
import os
import resource
import shutil
import signal
import socket
import subprocess
import tempfile
import sys
import time

BODY = b'{"rows":[["3000","1200","90"]]}'
TARGET_P99_MS = 50.0
HELD_SHARE = 0.95
# Connections each holding process tries to open at one time; the processes that hold the load,
# so that ten thousand connections closed by the server in a second are opened again as fast.
OPENING_AT_ONCE = 256
HOLDING_PROCESSES = 4
SAMPLE_SECONDS = 0.1
ANSWER_TIMEOUT_S = 5.0


def raise_file_limit(needed):
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    if hard != resource.RLIM_INFINITY and hard < needed:
        sys.exit(f"roofweb_idle_load: {needed} files needed, the hard limit is {hard}")
    if soft == resource.RLIM_INFINITY or soft < needed:
        resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))


def start_server(build_dir, folder):
    program = os.path.join(build_dir, "bin", "ROOFWEB")
    if not os.access(program, os.X_OK):
        sys.exit(f"roofweb_idle_load: missing {program}: build first")
    data = os.path.join(folder, "estimates.sqlite")
    server = subprocess.Popen([program, "--port", "0", "--no-browser", "--data", data],
                              stdout=subprocess.PIPE, text=True)
    line = server.stdout.readline()
    if "http://127.0.0.1:" not in line:
        server.kill()
        sys.exit(f"roofweb_idle_load: ROOFWEB did not start: {line!r}")
    port = int(line.rsplit(":", 1)[1].strip().rstrip("/"))
    return server, port


# ---- the holders: idle and slow connections, in processes of their own ------------------------


class Holders:
    def __init__(self, port, idle, slow):
        self.port = port
        self.idle = idle
        self.slow = slow
        self.held = 0  # idle connections open now
        self.reopened = 0  # idle connections closed by the server and opened again
        self.failed_opens = 0
        self.answers_to_slow = {}  # status line of each answer a slow client got, counted
        self.slow_restarts = 0
        self.stopping = False
        self.opening = None  # a semaphore that paces the opening of connections

    async def open(self, factory):
        loop = asyncio.get_running_loop()
        while not self.stopping:
            async with self.opening:
                try:
                    await loop.create_connection(factory, "127.0.0.1", self.port)
                    return
                except OSError:
                    self.failed_opens += 1
            await asyncio.sleep(0.05)

    def keep_idle(self):
        asyncio.ensure_future(self.open(lambda: IdleConnection(self)))

    def keep_slow(self):
        asyncio.ensure_future(self.open(lambda: SlowConnection(self)))


class IdleConnection(asyncio.Protocol):
    """A connection that sends nothing; when the server closes it, another takes its place."""

    def __init__(self, holders):
        self.holders = holders

    def connection_made(self, transport):
        self.holders.held += 1

    def connection_lost(self, exc):
        self.holders.held -= 1
        if not self.holders.stopping:
            self.holders.reopened += 1
            self.holders.keep_idle()


class SlowConnection(asyncio.Protocol):
    """A client that sends a request head a byte a second; after the answer it starts again."""

    def __init__(self, holders):
        self.holders = holders
        self.head = (
            b"GET / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nX-Slow: %s\r\n\r\n"
            % (holders.port, b"s" * 64)
        )
        self.sent = 0
        self.answer = b""
        self.timer = None
        self.transport = None

    def connection_made(self, transport):
        self.transport = transport
        self.send_byte()

    def send_byte(self):
        if self.sent < len(self.head):
            self.transport.write(self.head[self.sent : self.sent + 1])
            self.sent += 1
            self.timer = asyncio.get_running_loop().call_later(1.0, self.send_byte)

    def data_received(self, data):
        self.answer += data

    def connection_lost(self, exc):
        if self.timer:
            self.timer.cancel()
        status = self.answer.split(b"\r\n", 1)[0].decode("latin-1") or "closed without an answer"
        counts = self.holders.answers_to_slow
        counts[status] = counts.get(status, 0) + 1
        if not self.holders.stopping:
            self.holders.slow_restarts += 1
            self.holders.keep_slow()


async def hold_load(port, idle, slow, channel):
    holders = Holders(port, idle, slow)
    holders.opening = asyncio.Semaphore(OPENING_AT_ONCE)
    loop = asyncio.get_running_loop()
    orders = asyncio.Queue()
    loop.add_reader(channel.fileno(), lambda: orders.put_nowait(channel.recv()))
    for _ in range(idle):
        holders.keep_idle()
    for _ in range(slow):
        holders.keep_slow()
    built_by = time.monotonic() + 30
    while holders.held < idle and time.monotonic() < built_by:
        await asyncio.sleep(0.05)
    channel.send(holders.held)
    # The load as held while the fresh client measures, sampled at the same moments in every
    # holding process, from the start the main process gives until it says stop.
    _, start = await orders.get()
    samples = []
    stop = asyncio.ensure_future(orders.get())
    while not stop.done():
        due = start + SAMPLE_SECONDS * len(samples)
        await asyncio.wait([stop], timeout=max(0.0, due - time.monotonic()))
        if not stop.done():
            samples.append(holders.held)
    holders.stopping = True
    loop.remove_reader(channel.fileno())
    channel.send(
        {
            "samples": samples,
            "reopened": holders.reopened,
            "failed_opens": holders.failed_opens,
            "answers_to_slow": holders.answers_to_slow,
            "slow_restarts": holders.slow_restarts,
        }
    )


def holder_process(port, idle, slow, channel):
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    asyncio.run(hold_load(port, idle, slow, channel))
    os._exit(0)  # the held connections close with the process


def share(total, parts, part):
    return total // parts + (1 if part < total % parts else 0)


# ---- the fresh clients, measured -----------------------------------------------------------------


def http_request(port, method, path, body=None):
    """A request as the page sends it: a body as JSON, from the server's own origin."""
    head = b"%s %s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n" % (method.encode(), path.encode(), port)
    if body is None:
        return head + b"\r\n"
    return head + (
        b"Origin: http://127.0.0.1:%d\r\nContent-Type: application/json\r\n"
        b"Content-Length: %d\r\n\r\n%s" % (port, len(body), body)
    )


def read_answer(sock, pending):
    """Reads one answer; returns (status, body, rest of the bytes read)."""
    while b"\r\n\r\n" not in pending:
        data = sock.recv(65536)
        if not data:
            raise ConnectionError("closed before the answer's head")
        pending += data
    head, rest = pending.split(b"\r\n\r\n", 1)
    lines = head.split(b"\r\n")
    status = int(lines[0].split()[1])
    length = 0
    for line in lines[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value)
    while len(rest) < length:
        data = sock.recv(65536)
        if not data:
            raise ConnectionError("closed within the answer's body")
        rest += data
    return status, rest[:length], rest[length:]


def ask_once(port, method, path, body=None):
    """One request on a connection of its own, outside the measured runs: (status, JSON)."""
    with socket.create_connection(("127.0.0.1", port), timeout=ANSWER_TIMEOUT_S) as sock:
        sock.sendall(http_request(port, method, path, body))
        status, answer, _ = read_answer(sock, b"")
    return status, json.loads(answer) if answer else None


class Computations:
    """The computation of one CONEFULL row, as the page asks for it."""

    def __init__(self, port):
        self.port = port
        self.request_bytes = http_request(port, "POST", "/api/shapes/CONEFULL/rows", BODY)

    def prepare(self):
        pass

    def request(self, i):
        return self.request_bytes

    def check(self, status, body):
        if status != 200:
            raise ValueError(f"answered {status}")
        if b'"rows"' not in body:
            raise ValueError("an answer without its rows")

    def after_fault(self):
        pass

    def at_end(self):
        return []


def stored_fields(estimate):
    """What the store keeps of an estimate, without the figures it works out on every read."""
    fields = {key: estimate[key] for key in ("name", "client", "site", "date", "notes", "tax_rate")}
    fields["rows"] = [
        {key: row[key] for key in ("shape", "values", "label", "count", "unit_price")}
        for row in estimate["rows"]
    ]
    return fields


def edited_fields(name, edit):
    """The estimate `name` as its `edit`-th change leaves it: three roofs, a value, a count and a
    price typed anew each time, as the page sends it a moment after each change."""
    return {
        "name": name,
        "client": "山田工務店",
        "site": "横浜市中区",
        "date": "2026-12-21",
        "notes": f"変更 {edit}",
        "tax_rate": 10,
        "rows": [
            {"shape": "CONEFULL", "values": [str(3000 + edit % 500), "1200", "90"],
             "label": "北棟", "count": 1 + edit % 4, "unit_price": 3500},
            {"shape": "CAPFULL", "values": ["5000", "1000", "0.05", "90"], "label": "南棟",
             "count": 2, "unit_price": 1000 + edit % 1000},
            {"shape": "RINGVLT", "values": ["9000", "6000", "3000", "1500", ".05", "360"],
             "label": "蔵", "count": 1, "unit_price": 2800},
        ],
    }


class Saves:
    """One estimate saved again and again, each save over the revision that the last one answered;
    an answer counts when it is 200 at the revision one higher and holds the fields sent."""

    def __init__(self, port, name):
        self.port = port
        self.name = name
        self.id = 0
        self.revision = 0
        self.kept = None  # the fields of the last save answered
        self.sent = None
        self.edits = 0

    def prepare(self):
        self.kept = edited_fields(self.name, 0)
        body = json.dumps(self.kept, ensure_ascii=False).encode()
        status, made = ask_once(self.port, "POST", "/api/estimates", body)
        if status != 201:
            raise ValueError(f"the estimate was not made: answered {status}: {made}")
        self.id, self.revision = made["id"], made["revision"]

    def request(self, i):
        self.edits += 1
        self.sent = edited_fields(self.name, self.edits)
        body = json.dumps({**self.sent, "revision": self.revision}, ensure_ascii=False).encode()
        return http_request(self.port, "PUT", f"/api/estimates/{self.id}", body)

    def check(self, status, body):
        if status != 200:
            raise ValueError(f"answered {status}: {body[:200].decode(errors='replace')}")
        saved = json.loads(body)
        if saved["revision"] != self.revision + 1:
            raise ValueError(f"saved over revision {self.revision} as {saved['revision']}")
        if stored_fields(saved) != self.sent:
            raise ValueError("the answer holds other fields than were sent")
        if any(row["error"] is not None for row in saved["rows"]):
            raise ValueError("a roof of the answer did not compute")
        self.revision, self.kept = saved["revision"], self.sent

    def after_fault(self):
        """A save whose answer was lost may still have been stored: the next goes over what is."""
        try:
            status, stored = ask_once(self.port, "GET", f"/api/estimates/{self.id}")
            if status == 200:
                self.revision, self.kept = stored["revision"], stored_fields(stored)
        except (OSError, ValueError):
            pass

    def at_end(self):
        """The faults of the estimate as it is stored now: it must be the last save answered."""
        try:
            status, stored = ask_once(self.port, "GET", f"/api/estimates/{self.id}")
        except (OSError, ValueError) as fault:
            return [f"estimate {self.id} not read back: {fault}"]
        if status != 200:
            return [f"estimate {self.id} read back as {status}"]
        faults = []
        if stored["revision"] != self.revision:
            faults.append(f"estimate {self.id} stored at revision {stored['revision']}, "
                          f"its last save answered {self.revision}")
        if stored_fields(stored) != self.kept:
            faults.append(f"estimate {self.id} stored otherwise than its last save answered")
        return faults


def measure(exchange, requests, seconds, start):
    """Sends the exchange's requests spread evenly over `seconds` from `start` (time.monotonic());
    returns the answer time of each request answered as it must be with the moment it was sent,
    in seconds from the start, and the faults."""
    port = exchange.port
    times, faults = [], []
    sock, left, pending, connection = None, 0, b"", 0
    for i in range(requests):
        due = start + seconds * i / requests
        wait = due - time.monotonic()
        if wait > 0:
            time.sleep(wait)
        request = exchange.request(i)
        began = time.monotonic()
        try:
            if sock is None:
                # Connections of 1, 2, 3 and 4 requests in turn: a new connection's first request
                # counts its connecting too.
                sock = socket.create_connection(("127.0.0.1", port), timeout=ANSWER_TIMEOUT_S)
                sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
                left, pending = 1 + connection % 4, b""
                connection += 1
            sock.sendall(request)
            status, body, pending = read_answer(sock, pending)
            answered = time.monotonic() - began
            exchange.check(status, body)
            times.append((answered, began - start))
            left -= 1
        except (OSError, ValueError, KeyError, TypeError) as fault:
            faults.append(f"request {i}: {fault}")
            left = 0
            exchange.after_fault()
        if left == 0 and sock is not None:
            sock.close()
            sock = None
    if sock is not None:
        sock.close()
    return times, faults


def client_process(exchange, requests, seconds, channel):
    """A measured client in a process of its own: it makes what it needs, says so, waits for the
    start and sends back its answer times and faults."""
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    try:
        exchange.prepare()
    except (OSError, ValueError, KeyError, TypeError) as fault:
        channel.send(f"not ready: {fault}")
        os._exit(0)
    channel.send("ready")
    start = channel.recv()
    times, faults = measure(exchange, requests, seconds, start)
    channel.send({"times": times, "faults": faults + exchange.at_end()})
    os._exit(0)


def percentile(sorted_values, share):
    if not sorted_values:
        return (float("nan"), 0.0)
    return sorted_values[min(len(sorted_values) - 1, int(share * len(sorted_values)))]


def print_times(what, times, faults, requests):
    """Prints a client's answers and their times; returns its p99 in ms."""
    times = sorted(times)
    p50, p99 = percentile(times, 0.50)[0] * 1000, percentile(times, 0.99)[0] * 1000
    worst, worst_at = (times[-1][0] * 1000, times[-1][1]) if times else (float("nan"), 0.0)
    print(f"{what}: {len(times)} of {requests}")
    for fault in faults[:10]:
        print(f"  not answered: {fault}")
    print(f"answer time: p50 {p50:.2f} ms, p99 {p99:.2f} ms, max {worst:.2f} ms "
          f"(sent {worst_at:.1f} s into the run; target p99 < {TARGET_P99_MS:g} ms)")
    return p99


def start_process(target, *args):
    """Starts `target` in a process of its own with these arguments and a channel: ours."""
    ours, theirs = multiprocessing.Pipe()
    process = multiprocessing.Process(target=target, args=(*args, theirs), daemon=True)
    process.start()
    return process, ours


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build_dir")
    parser.add_argument("--seconds", type=float, default=25.0)
    parser.add_argument("--idle", type=int, default=10000)
    parser.add_argument("--slow", type=int, default=8)
    parser.add_argument("--requests", type=int, default=2000)
    parser.add_argument("--save", action="store_true")
    parser.add_argument("--smoke", action="store_true")
    args = parser.parse_args()
    if args.smoke:
        args.seconds, args.idle, args.slow, args.requests = 2.0, 50, 2, 40

    raise_file_limit(args.idle + args.slow + 256)
    folder = tempfile.mkdtemp(prefix="roofweb-idle-")
    server, port = start_server(args.build_dir, folder)
    if args.save:
        clients = [
            ("saves answered 200 at the revision one higher", Saves(port, "北棟の見積")),
            ("the second writer's saves, likewise", Saves(port, "南棟の見積")),
            ("computations beside them answered", Computations(port)),
        ]
        asked = f"{args.requests} saves of each of two estimates and as many computations"
    else:
        clients = [("answered", Computations(port))]
        asked = f"{args.requests} requests"
    processes, holder_channels, client_channels = [], [], []
    try:
        for _, exchange in clients:
            process, channel = start_process(client_process, exchange, args.requests,
                                             args.seconds)
            processes.append(process)
            client_channels.append(channel)
        for channel in client_channels:
            ready = channel.recv()
            if ready != "ready":
                sys.exit(f"roofweb_idle_load: a client is {ready}")
        for part in range(HOLDING_PROCESSES):
            process, channel = start_process(
                holder_process, port, share(args.idle, HOLDING_PROCESSES, part),
                share(args.slow, HOLDING_PROCESSES, part))
            processes.append(process)
            holder_channels.append(channel)
        opened = sum(channel.recv() for channel in holder_channels)
        print(
            f"ROOFWEB on port {port}: {opened} of {args.idle} idle connections open, "
            f"{args.slow} slow clients; {asked} over {args.seconds:g} s"
        )
        start = time.monotonic() + 0.1  # every client has the start before it comes
        for channel in holder_channels:
            channel.send(("go", start))
        for channel in client_channels:
            channel.send(start)
        measured = [channel.recv() for channel in client_channels]
        for channel in holder_channels:
            channel.send(("stop", None))
        reports = [channel.recv() for channel in holder_channels]
    finally:
        for process in processes:
            process.kill()
        server.send_signal(signal.SIGINT)
        try:
            server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            server.kill()
        shutil.rmtree(folder, ignore_errors=True)
    held = [sum(moment) for moment in zip(*(report["samples"] for report in reports))]
    load = {
        "average": sum(held) / max(len(held), 1),
        "least": min(held, default=0),
        "reopened": sum(report["reopened"] for report in reports),
        "failed_opens": sum(report["failed_opens"] for report in reports),
        "slow_restarts": sum(report["slow_restarts"] for report in reports),
        "answers_to_slow": {},
    }
    for report in reports:
        for status, n in report["answers_to_slow"].items():
            load["answers_to_slow"][status] = load["answers_to_slow"].get(status, 0) + n

    failed, over = False, False
    for (what, _), result in zip(clients, measured):
        p99 = print_times(what, result["times"], result["faults"], args.requests)
        failed = failed or bool(result["faults"])
        over = over or not p99 < TARGET_P99_MS
    print(
        f"idle connections held: {load['average']:.0f} on average, {load['least']} at least, "
        f"{load['reopened']} reopened after the server closed them, "
        f"{load['failed_opens']} opens refused"
    )
    answers = ", ".join(f"{n} x {status}" for status, n in sorted(load["answers_to_slow"].items()))
    print(f"slow clients: {load['slow_restarts']} restarted; their answers: {answers or 'none'}")

    if load["average"] < HELD_SHARE * args.idle:
        print("the idle load was not held")
        failed = True
    if not args.smoke and over:
        print("p99 is over the target")
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
