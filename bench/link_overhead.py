#!/usr/bin/env python3
"""Time from a command that opens a link to the page request reaching a local
server, for each of several ways to open it; prints the median of each way
and, for a way compared with an anchor, the difference of the medians, the
median of the round-by-round differences with its quartiles, and the ratio.

    link_overhead.py [--limit MS] PORT REQUEST_LOG ROUNDS WAY...

A WAY is NAME=COMMAND, or NAME:ANCHOR=COMMAND to compare it with the way
named ANCHOR (by default every way is compared with the first). COMMAND is a
shell command with {url} where the link goes; a part before " ;; " is run
untimed before each measurement (for instance to choose the desktop's default
browser). The server writes one line per request, starting with the path.

The ways are timed in turn within each round, so that a change of load hits
them alike, and every other round in the reverse order, so that no way always
comes right after the same other one (each page a browser opens keeps it busy
for a while after its request). The figure that counts is the median of the
round differences: the engine's own start varies by hundreds of
milliseconds from one round to the next on a loaded machine, and pairing the
rounds takes most of that out, where the difference of two medians keeps it.
With --limit, each way named with an explicit ANCHOR gets a verdict: ok when
that median is at most MS over its anchor's.
"""
import shlex, statistics, subprocess, sys, time

arguments = sys.argv[1:]
limit = None
if arguments[:1] == ['--limit']:
    limit = float(arguments[1])
    arguments = arguments[2:]
port, log_path, rounds = arguments[0], arguments[1], int(arguments[2])
ways = []
for arg in arguments[3:]:
    head, command = arg.split('=', 1)
    name, _, anchor = head.partition(':')
    prepare, _, timed = command.rpartition(' ;; ')
    ways.append((name, anchor, prepare, timed))
first = ways[0][0]


def seen(path):
    with open(log_path) as log:
        return any(line.startswith(path + ' ') for line in log)


def measure(name, prepare, command, index):
    if prepare:
        subprocess.run(prepare, shell=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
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
    try:
        process.wait(timeout=30)
    except subprocess.TimeoutExpired:
        # For instance a launcher that found no instance answering and became
        # the program itself: the link arrived, the rounds go on.
        print('%s: round %d still running 30 s after its link arrived; left running' % (name, index), file=sys.stderr)
    return elapsed


def quartiles(values):
    if len(values) < 2:
        return values[0], values[0]
    q = statistics.quantiles(values, n=4)
    return q[0], q[2]


results = {name: [None] * rounds for name, _, _, _ in ways}
for index in range(rounds):
    for name, _, prepare, command in (ways if index % 2 == 0 else ways[::-1]):
        results[name][index] = measure(name, prepare, command, index)
        time.sleep(0.5)

for name, anchor, _, _ in ways:
    values = [v for v in results[name] if v is not None]
    if not values:
        print('%-16s no delivery' % name)
        continue
    median = statistics.median(values)
    line = '%-16s median %6.0f ms  min %6.0f  max %6.0f  n=%d' % (name, median, min(values), max(values), len(values))
    judged = bool(anchor) and limit is not None
    anchor = anchor or (first if name != first else '')
    if anchor:
        base_values = [v for v in results[anchor] if v is not None]
        paired = [v - b for v, b in zip(results[name], results[anchor]) if v is not None and b is not None]
        if base_values and paired:
            base = statistics.median(base_values)
            over = statistics.median(paired)
            low, high = quartiles(paired)
            line += '  vs %s: %+.0f ms (median of round differences; quartiles %+.0f, %+.0f), %+.0f ms (medians), x%.2f' % (
                anchor, over, low, high, median - base, median / base)
            if judged:
                line += '  %s (target +%.0f ms on the median of round differences)' % (
                    'ok' if over <= limit else 'OVER', limit)
    print(line)
