#!/usr/bin/env python3
"""Time from a command that opens a link to the page request reaching a local
server, for each of several ways to open it; prints the median of each way
and, for every way after the first, its difference from and ratio to the
first, the anchor (the browser's own hand-off: its engine run again with the
profile's arguments and the link).

    link_overhead.py PORT REQUEST_LOG ROUNDS NAME=COMMAND...

Each COMMAND is a shell command with {url} where the link goes. The server
writes one line per request, starting with the path. The ways are timed in
turn within each round, so that a change of load hits them alike.
"""
import shlex, statistics, subprocess, sys, time

port, log_path, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
ways = [arg.split('=', 1) for arg in sys.argv[4:]]


def seen(path):
    with open(log_path) as log:
        return any(line.startswith(path + ' ') for line in log)


def measure(name, command, index):
    path = '/bench-%s-%d-%d' % (name, index, time.monotonic_ns())
    url = 'http://127.0.0.1:%s%s' % (port, path)
    start = time.monotonic()
    process = subprocess.Popen(command.format(url=shlex.quote(url)), shell=True,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while not seen(path):
        if time.monotonic() - start > 30:
            return None
        time.sleep(0.001)
    elapsed = (time.monotonic() - start) * 1000
    process.wait()
    return elapsed


results = {name: [] for name, _ in ways}
for index in range(rounds):
    for name, command in ways:
        value = measure(name, command, index)
        if value is not None:
            results[name].append(value)
        time.sleep(0.5)

anchor = ways[0][0]
base = statistics.median(results[anchor]) if results[anchor] else None
for name, _ in ways:
    values = results[name]
    if not values:
        print('%-12s no delivery' % name)
        continue
    median = statistics.median(values)
    extra = ''
    if base is not None and name != anchor:
        extra = '  %+.0f ms, x%.2f of %s' % (median - base, median / base, anchor)
    print('%-12s median %6.0f ms  min %6.0f  max %6.0f  n=%d%s' % (name, median, min(values), max(values), len(values), extra))
