#!/usr/bin/env bash
# Runs every performance row in one go and prints, for each, the figure (the
# median of its repetitions), its anchor measured or fixed in the same run,
# and the ratio of the two.
#
#   bench/run_all.sh [BUILD_DIR] [REPETITIONS]
#
# BUILD_DIR (default ./build-bench) is configured with the benchmarks on and
# built first (Release when new; an existing build keeps its settings). Rows that need real browsers use the installed firefox-esr and
# chromium; the link hand-off row runs the link journey under its own X
# server and session bus (set SKIP_LINKS=1 to leave it out).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=lib/virtual_display.sh
. bench/lib/virtual_display.sh
BUILD=$(realpath -m "${1:-build-bench}")
REPS=${2:-10}
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

if [ -f "$BUILD/CMakeCache.txt" ]; then # an existing build keeps its settings
  cmake -S . -B "$BUILD" -DCORVELLE_BUILD_BENCH=ON >/dev/null
else
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVELLE_BUILD_TESTS=OFF -DCORVELLE_BUILD_BENCH=ON >/dev/null
fi
cmake --build "$BUILD" --parallel 2 >/dev/null

run_bench() { # executable json
  QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=disabled: "$BUILD/bench/$1" \
    --benchmark_repetitions="$REPS" --benchmark_out="$OUT/$2" --benchmark_out_format=json >/dev/null 2>&1
}
run_bench clone_builder_bench clones.json
run_bench refresh_running_bench refresh.json || echo "refresh_running_bench failed" >&2
run_bench link_route_bench route.json || echo "link_route_bench failed" >&2

python3 - "$OUT" <<'PY'
import json, os, re, sys
out = sys.argv[1]

def medians(name):
    path = os.path.join(out, name)
    if not os.path.exists(path):
        return {}
    rows = {}
    for b in json.load(open(path))['benchmarks']:
        if b.get('aggregate_name') != 'median':
            continue
        key = re.sub(r'(/iterations:\d+)?(/real_time)?_median$', '', b['name'])
        scale = {'ns': 1e-6, 'us': 1e-3, 'ms': 1.0, 's': 1e3}[b.get('time_unit', 'ns')]
        rows[key] = dict(ms=b['real_time'] * scale, **{k: v for k, v in b.items() if k.endswith('_MB')})
    return rows

c = medians('clones.json')
r = medians('refresh.json')
l = medians('route.json')

def row(what, figure, anchor_text, anchor, unit='ms'):
    if figure is None or anchor is None:
        print('%-52s %s' % (what, 'not measured'))
        return
    print('%-52s %9.2f %-2s  anchor %-34s %9.2f %-2s  ratio %5.2f  %s'
          % (what, figure, unit, anchor_text, anchor, unit, figure / anchor, 'ok' if figure <= anchor else 'OVER'))

get = lambda d, k, f='ms': d[k][f] if k in d and f in d[k] else None
row('reuse path as the program calls it', get(c, 'BM_ReusePath'), 'target 1 ms', 1.0)
row('second start, 50 profiles (25 without appearance)', get(c, 'BM_SecondStart50Profiles'), 'target 100 ms', 100.0)
cp = get(c, 'BM_CpAOfTheSameTree')
row('full rebuild of the Firefox wrapper', get(c, 'BM_RebuildFirefoxWrapper'), '1.2 x cp -a (%s) + 100 ms' % ('%.1f' % cp if cp else '?'),
    1.2 * cp + 100 if cp else None)
row('icon set (10 bitmaps) + ICNS', get(c, 'BM_IconSetAndIcns'), 'target 60 ms', 60.0)
row('Chromium profile app: new disk', get(c, 'BM_ChromiumProfileAppNewDisk', 'new_disk_MB'), 'target 5 MB', 5.0, 'MB')
row('a link with 1 000 rules, settings unchanged', get(l, 'BM_RouteLink/1000'), 'target 1 ms', 1.0)
row('first link after the settings changed, 1 000 rules', get(l, 'BM_RouteLinkAfterEdit'), 'target 20 ms', 20.0)
bare = get(l, 'BM_RouteCommand/0')
row('corvelle --route, 1 000 rules (whole process)', get(l, 'BM_RouteCommand/1000'),
    'no rule (%s) + 20 ms' % ('%.1f' % bare if bare else '?'), bare + 20 if bare else None)
for name, values in sorted(r.items()):
    print('%-52s %9.3f ms  (refreshRunning benchmark: %s)' % (name[:52], values['ms'], name))
PY

if [ -z "${SKIP_LINKS:-}" ]; then
  LINK_ROUNDS=${LINK_ROUNDS:-41}
  echo "link hand-off ($LINK_ROUNDS rounds; the launcher is compared with the browser's own hand-off, xdg-open with xdg-open handing the link to the browser's own command; the verdict is on the median of the round-by-round differences):"
  on_virtual_display 1280x800x24 dbus-run-session -- env JOURNEY_BENCH="$LINK_ROUNDS" \
    e2e/links_journey.sh "$BUILD" "$OUT/journey" en >/dev/null 2>&1 || echo "  link journey failed" >&2
  grep -E 'median|no delivery' "$OUT/journey/bench.txt" 2>/dev/null | sed 's/^/  /' || echo "  not measured"
fi
echo "peak RSS, idle with the main window open (median of 5; the anchor is a minimal Qt Widgets program with a tray icon):"
echo "  first start in a fresh home (the profile app of the sandbox's profile is prepared meanwhile):"
bench/peak_rss.sh "$BUILD" 5 2>"$OUT/peak.err" | sed 's/^/    /' \
  || { echo "    not measured:" >&2; tail -3 "$OUT/peak.err" | sed 's/^/      /' >&2; }
echo "  a later start in the same home:"
PEAK_RSS_WARM=1 bench/peak_rss.sh "$BUILD" 5 2>"$OUT/peak-warm.err" | sed 's/^/    /' \
  || { echo "    not measured:" >&2; tail -3 "$OUT/peak-warm.err" | sed 's/^/      /' >&2; }
