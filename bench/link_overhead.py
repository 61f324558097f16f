#!/usr/bin/env python3
"""Time from a command that opens a link to the page request reaching a local
server, for each of several ways to open it; prints medians and the overhead
of each way over the first (the browser's own hand-over).

    link_overhead.py PORT REQUEST_LOG ROUNDS NAME=COMMAND... 

Each COMMAND is a shell command with {url} where the link goes. The server
writes one line per request, starting with the path.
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
    subprocess.Popen(command.format(url=shlex.quote(url)), shell=True,
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while not seen(path):
        if time.monotonic() - start > 30:
            return None
        time.sleep(0.002)
    return (time.monotonic() - start) * 1000


results = {name: [] for name, _ in ways}
for index in range(rounds):
    for name, command in ways:  # interleaved, so that drift hits every way alike
        value = measure(name, command, index)
        if value is not None:
            results[name].append(value)
        time.sleep(0.5)

base = statistics.median(results[ways[0][0]]) if results[ways[0][0]] else None
for name, _ in ways:
    values = results[name]
    if not values:
        print('%-12s no delivery' % name)
        continue
    median = statistics.median(values)
    extra = '' if base is None or name == ways[0][0] else '  (+%.0f ms over %s)' % (median - base, ways[0][0])
    print('%-12s median %6.0f ms  min %6.0f  max %6.0f  n=%d%s' % (name, median, min(values), max(values), len(values), extra))
