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

Usage: bench/roofweb_idle_load.py BUILD_DIR [--seconds 25] [--idle 10000] [--slow 8]
                                            [--requests 2000] [--smoke]
--smoke: a short run with a small load that checks the script and the server work, and leaves the
answer times unjudged.
"""

import argparse
import asyncio
import multiprocessing
import os
import resource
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


def start_server(build_dir):
    program = os.path.join(build_dir, "bin", "ROOFWEB")
    if not os.access(program, os.X_OK):
        sys.exit(f"roofweb_idle_load: missing {program}: build first")
    data = os.path.join(tempfile.mkdtemp(prefix="roofweb-idle-"), "estimates.sqlite")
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


# ---- the fresh client, measured ------------------------------------------------------------------


def read_answer(sock, pending):
    """Reads one answer; returns (status, rest of the bytes read)."""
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
    if status == 200 and b'"rows"' not in rest[:length]:
        raise ValueError("an answer without its rows")
    return status, rest[length:]


def measure(port, requests, seconds):
    """Returns the answer time of each request answered 200 with the moment it was sent, in
    seconds from the start, and the faults."""
    request = (
        b"POST /api/shapes/CONEFULL/rows HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n"
        b"Content-Type: application/json\r\nContent-Length: %d\r\n\r\n%s"
        % (port, len(BODY), BODY)
    )
    times, faults = [], []
    start = time.perf_counter()
    sock, left, pending, connection = None, 0, b"", 0
    for i in range(requests):
        due = start + seconds * i / requests
        wait = due - time.perf_counter()
        if wait > 0:
            time.sleep(wait)
        began = time.perf_counter()
        try:
            if sock is None:
                # Connections of 1, 2, 3 and 4 requests in turn: a new connection's first request
                # counts its connecting too.
                sock = socket.create_connection(("127.0.0.1", port), timeout=ANSWER_TIMEOUT_S)
                sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
                left, pending = 1 + connection % 4, b""
                connection += 1
            sock.sendall(request)
            status, pending = read_answer(sock, pending)
            if status != 200:
                raise ValueError(f"answered {status}")
            times.append((time.perf_counter() - began, began - start))
            left -= 1
        except (OSError, ValueError) as fault:
            faults.append(f"request {i}: {fault}")
            left = 0
        if left == 0 and sock is not None:
            sock.close()
            sock = None
    if sock is not None:
        sock.close()
    return times, faults


def percentile(sorted_values, share):
    if not sorted_values:
        return (float("nan"), 0.0)
    return sorted_values[min(len(sorted_values) - 1, int(share * len(sorted_values)))]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build_dir")
    parser.add_argument("--seconds", type=float, default=25.0)
    parser.add_argument("--idle", type=int, default=10000)
    parser.add_argument("--slow", type=int, default=8)
    parser.add_argument("--requests", type=int, default=2000)
    parser.add_argument("--smoke", action="store_true")
    args = parser.parse_args()
    if args.smoke:
        args.seconds, args.idle, args.slow, args.requests = 2.0, 50, 2, 40

    raise_file_limit(args.idle + args.slow + 256)
    server, port = start_server(args.build_dir)
    holders, channels = [], []
    try:
        for part in range(HOLDING_PROCESSES):
            ours, theirs = multiprocessing.Pipe()
            holder = multiprocessing.Process(
                target=holder_process,
                args=(port, share(args.idle, HOLDING_PROCESSES, part),
                      share(args.slow, HOLDING_PROCESSES, part), theirs),
                daemon=True,
            )
            holder.start()
            holders.append(holder)
            channels.append(ours)
        opened = sum(channel.recv() for channel in channels)
        print(
            f"ROOFWEB on port {port}: {opened} of {args.idle} idle connections open, "
            f"{args.slow} slow clients; {args.requests} requests over {args.seconds:g} s"
        )
        start = time.monotonic()
        for channel in channels:
            channel.send(("go", start))
        times, faults = measure(port, args.requests, args.seconds)
        for channel in channels:
            channel.send(("stop", None))
        reports = [channel.recv() for channel in channels]
    finally:
        for holder in holders:
            holder.kill()
        server.send_signal(signal.SIGINT)
        try:
            server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            server.kill()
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

    times.sort()
    p50, p99 = percentile(times, 0.50)[0] * 1000, percentile(times, 0.99)[0] * 1000
    worst, worst_at = (times[-1][0] * 1000, times[-1][1]) if times else (float("nan"), 0.0)
    print(f"answered: {len(times)} of {args.requests}")
    for fault in faults[:10]:
        print(f"  not answered: {fault}")
    print(f"answer time: p50 {p50:.2f} ms, p99 {p99:.2f} ms, max {worst:.2f} ms "
          f"(sent {worst_at:.1f} s into the run; target p99 < {TARGET_P99_MS:g} ms)")
    print(
        f"idle connections held: {load['average']:.0f} on average, {load['least']} at least, "
        f"{load['reopened']} reopened after the server closed them, "
        f"{load['failed_opens']} opens refused"
    )
    answers = ", ".join(f"{n} x {status}" for status, n in sorted(load["answers_to_slow"].items()))
    print(f"slow clients: {load['slow_restarts']} restarted; their answers: {answers or 'none'}")

    failed = False
    if faults:
        failed = True
    if load["average"] < HELD_SHARE * args.idle:
        print("the idle load was not held")
        failed = True
    if not args.smoke and not p99 < TARGET_P99_MS:
        print("p99 is over the target")
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
