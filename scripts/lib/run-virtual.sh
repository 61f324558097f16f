#!/usr/bin/env bash
# The virtual-display form of scripts/run.sh, run inside xvfb-run and
# dbus-run-session: starts the built program, photographs its window once it is
# drawn, prints where the picture is, and ends the program.
#   run-virtual.sh BUILD_DIR   (CORVELLE_RUN_SHOT: the picture's path;
#                               CORVELLE_RUN_SANDBOX=1: in the sandbox;
#                               CORVELLE_RUN_STARTED: when the command began, in ns)
set -euo pipefail
BUILD=$1
SHOT=${CORVELLE_RUN_SHOT:-$BUILD/run-window.png}
STARTED=${CORVELLE_RUN_STARTED:-$(date +%s%N)}
if [ -n "${CORVELLE_RUN_SANDBOX:-}" ]; then
  . "$(dirname "$0")/sandbox.sh"
  enter_sandbox "$BUILD"
fi

"$BUILD/corvelle" > "$BUILD/run-virtual.log" 2>&1 &
corvelle=$!
trap 'kill "$corvelle" 2>/dev/null || true; wait "$corvelle" 2>/dev/null || true' EXIT
. "$(dirname "$0")/main-window.sh"
if window=$(await_main_window_of "$corvelle" 60); then
  echo "Corvelle's window is on screen, $(( ($(date +%s%N) - STARTED) / 1000000 )) ms after the command." >&2
  sleep 2 # the window fades and slides in
  # What the screen shows where the window is, with any alert over it (a
  # grab of the window alone leaves another window's area black).
  eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  /usr/bin/import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$SHOT"
  echo "Screenshot of the window: $SHOT" >&2
else
  /usr/bin/import -window root "$SHOT" 2>/dev/null || true
  echo "Corvelle showed no window within 60 s (its log: $BUILD/run-virtual.log; the screen: $SHOT)." >&2
  exit 1
fi
