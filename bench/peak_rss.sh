#!/usr/bin/env bash
# Peak memory of Corvelle idle with its main window open, against a minimal
# Qt Widgets program with a window and a tray icon (bench/anchor), both
# measured in the same run on the same virtual display and session bus.
#
#   bench/peak_rss.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR (default ./build) must hold the corvelle program, its tools (bin/)
# and bench/anchor/minimal_tray (configure with -DCORVELLE_BUILD_BENCH=ON).
# Each run starts one program in a fresh throwaway home made like the one of
# `scripts/run.sh --sandbox` (Firefox and Chromium wrapped as bundles, one
# Firefox profile), waits until its window is mapped, lets it settle
# (PEAK_RSS_SETTLE seconds, default 5), reads VmHWM and VmRSS from
# /proc/PID/status and ends it by pid. The two programs take turns; the
# medians of RUNS runs (default 5) and their ratio are printed last. Each start
# waits until the display answers; a program the display turned away at start
# is started once more, and the error output says so.
#
# PEAK_RSS_PROGRAM=PATH measures that program in Corvelle's place (a build
# kept aside, to compare before and after in one run). PEAK_RSS_WARM=1
# measures a later start instead of the first: each program is started and
# ended once in its home before the measured start (the profile apps the
# first start prepares are there by then).
set -euo pipefail
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(realpath -m "${1:-$SOURCE/build}")
RUNS=${2:-5}
SETTLE=${PEAK_RSS_SETTLE:-5}
WARM=${PEAK_RSS_WARM:-}
PROGRAM=${PEAK_RSS_PROGRAM:-$BUILD/corvelle}
ANCHOR=$BUILD/bench/anchor/minimal_tray

for needed in "$PROGRAM" "$ANCHOR" "$BUILD/bin/iconutil"; do
  [ -x "$needed" ] || { echo "peak_rss.sh: $needed is missing (build with -DCORVELLE_BUILD_BENCH=ON)" >&2; exit 2; }
done

# shellcheck source=lib/virtual_display.sh
. "$SOURCE/bench/lib/virtual_display.sh"

# Everything below runs on a private X server and session bus.
if [ -z "${PEAK_RSS_INSIDE:-}" ]; then
  status=0
  on_virtual_display 1280x900x24 dbus-run-session -- \
    env PEAK_RSS_INSIDE=1 PEAK_RSS_PROGRAM="$PROGRAM" PEAK_RSS_WARM="$WARM" "$0" "$BUILD" "$RUNS" || status=$?
  exit "$status"
fi

WORK=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

# The sandbox of run.sh, made once under WORK; its home is the template each
# run copies, its applications folder is shared (the runs only read it).
mkdir -p "$WORK/template"
ln -s "$BUILD/bin" "$WORK/template/bin"
(
  # shellcheck source=../scripts/lib/sandbox.sh
  . "$SOURCE/scripts/lib/sandbox.sh"
  enter_sandbox "$WORK/template" >/dev/null
)
APPLICATIONS=$WORK/template/sandbox/Applications

# await_window PID SECONDS: waits until PID maps a window larger than a tray icon.
await_window() {
  local deadline=$(( $(date +%s) + $2 )) win
  while [ "$(date +%s)" -lt "$deadline" ]; do
    for win in $(xdotool search --onlyvisible --pid "$1" --name '.' 2>/dev/null); do
      eval "$(xdotool getwindowgeometry --shell "$win" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')"
      [ $(( ${WIDTH:-0} * ${HEIGHT:-0} )) -gt 10000 ] && return 0
    done
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

kib() { sed -n "s/^$1:[[:space:]]*\([0-9]*\) kB/\1/p" "/proc/$2/status"; }

# launch NAME EXECUTABLE: starts it in the run's home, pid in $pid, output in NAME.log.
launch() {
  HOME=$WORK/run/home TMPDIR=$WORK/run/tmp CORVELLE_APPLICATIONS_DIR=$APPLICATIONS XDG_RUNTIME_DIR=$WORK/run/tmp \
    env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME -u BROWSER \
    "$2" > "$WORK/$1.log" 2>&1 &
  pid=$!
}

# A program that ended at once because the X server turned it away (Qt's xcb
# plugin: "could not connect to display").
refused_by_display() { ! kill -0 "$pid" 2>/dev/null && grep -qi 'connect to display' "$WORK/$1.log"; }

# start NAME EXECUTABLE: starts it once the display answers, and waits for its
# window; a start the display refused is tried once more, and said so.
start() {
  await_display 20 || { echo "peak_rss.sh: the display $DISPLAY does not answer" >&2; exit 1; }
  launch "$1" "$2"
  if ! await_window "$pid" 60; then
    if refused_by_display "$1"; then
      echo "peak_rss.sh: $1 could not connect to the display at start ($(grep -i -m1 'display' "$WORK/$1.log")); starting it once more" >&2
      wait "$pid" 2>/dev/null || true
      await_display 20 || { echo "peak_rss.sh: the display $DISPLAY does not answer" >&2; exit 1; }
      launch "$1" "$2"
      await_window "$pid" 60 && return 0
    fi
    echo "peak_rss.sh: $1 showed no window (log: $(tail -3 "$WORK/$1.log"))" >&2
    exit 1
  fi
}

# measure NAME EXECUTABLE: prints "NAME HWM_KIB RSS_KIB".
measure() {
  local name=$1 exe=$2 hwm rss
  rm -rf "$WORK/run"
  mkdir -p -m 700 "$WORK/run" "$WORK/run/tmp"
  cp -a "$WORK/template/sandbox/home" "$WORK/run/home"
  if [ -n "$WARM" ]; then
    start "$name" "$exe"
    sleep "$SETTLE"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
  fi
  start "$name" "$exe"
  sleep "$SETTLE"
  hwm=$(kib VmHWM "$pid")
  rss=$(kib VmRSS "$pid")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
  echo "$name $hwm $rss"
}

for run in $(seq "$RUNS"); do
  measure corvelle "$PROGRAM"
  measure anchor "$ANCHOR"
done > "$WORK/figures"

python3 - "$WORK/figures" <<'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
def fig(name, col):
    return statistics.median(int(r[col]) for r in rows if r[0] == name) / 1024
for name in ('corvelle', 'anchor'):
    runs = ' '.join('%.1f' % (int(r[1]) / 1024) for r in rows if r[0] == name)
    print('  %-9s peak RSS (VmHWM) runs: %s MB; RSS when measured, median %.1f MB' % (name, runs, fig(name, 2)))
c, a = fig('corvelle', 1), fig('anchor', 1)
print('%-52s %9.1f MB  anchor %-34s %9.1f MB  ratio %5.2f  %s'
      % ('peak RSS, idle with the main window open', c, 'minimal Qt Widgets + tray', a, c / a,
         'ok (target 1.5)' if c <= 1.5 * a else 'OVER (target 1.5)'))
PY
