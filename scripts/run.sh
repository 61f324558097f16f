#!/usr/bin/env bash
# Installs what is missing, builds Corvelle and starts it.
#
#   scripts/run.sh                     on your desktop, with your own browsers and profiles
#   scripts/run.sh --sandbox           in a throwaway home under build/sandbox, with its own
#                                      Firefox profile, so that every button can be tried safely
#   scripts/run.sh --virtual-display   on a virtual screen (no desktop needed): saves a
#                                      screenshot of the window, prints its path and ends
#
# The two options combine. Anything after "--" is passed to cmake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
SOURCE=$PWD
BUILD=$SOURCE/build
STARTED=${CORVELLE_RUN_STARTED:-$(date +%s%N)}
original_args=("$@")

sandbox=false
virtual=false
cmake_args=()
while [ $# -gt 0 ]; do
  case $1 in
    --sandbox) sandbox=true ;;
    --virtual-display) virtual=true ;;
    -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    --) shift; cmake_args=("$@"); break ;;
    *) echo "run.sh: unknown option $1 (see scripts/run.sh --help)" >&2; exit 2 ;;
  esac
  shift
done

say() { printf '%s\n' "$*" >&2; }

if ! $virtual && [ -z "${DISPLAY:-}" ]; then
  say "There is no display to show Corvelle's window on (DISPLAY is not set): run this command in a desktop session, or use 'scripts/run.sh --virtual-display' to start it on a virtual screen and save a screenshot of its window."
  exit 2
fi

# A desktop without a session bus (a remote X session, say): Firefox needs one
# to take links for a running profile, so give the program one of its own.
if ! $virtual && command -v dbus-run-session >/dev/null && [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && [ ! -S "${XDG_RUNTIME_DIR:-/nonexistent}/bus" ]; then
  CORVELLE_RUN_STARTED=$STARTED exec dbus-run-session -- "$0" "${original_args[@]}"
fi

scripts/install-deps.sh
CORVELLE_BUILD_TARGET=corvelle scripts/build.sh "${cmake_args[@]}"

if ! $virtual && ! xdpyinfo >/dev/null 2>&1; then
  say "The display $DISPLAY cannot be reached, so Corvelle's window could not be seen: run this command in a desktop session, or use 'scripts/run.sh --virtual-display' to start it on a virtual screen and save a screenshot of its window."
  exit 2
fi

elapsed() { echo "$(( ($(date +%s%N) - STARTED) / 1000000 ))"; }

# Under a virtual display: a private X server and session bus, the window
# photographed once it is drawn, then everything ended.
if $virtual; then
  shot=$BUILD/run-window.png
  inner=(env CORVELLE_RUN_STARTED="$STARTED" CORVELLE_RUN_SHOT="$shot")
  $sandbox && inner+=(CORVELLE_RUN_SANDBOX=1)
  exec xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- \
    "${inner[@]}" "$SOURCE/scripts/lib/run-virtual.sh" "$BUILD"
fi

if $sandbox; then
  # shellcheck source=lib/sandbox.sh
  . "$SOURCE/scripts/lib/sandbox.sh"
  enter_sandbox "$BUILD"
  say "Sandbox: HOME=$HOME (remove build/sandbox to start afresh)"
fi

"$BUILD/corvelle" &
corvelle=$!
trap 'kill "$corvelle" 2>/dev/null || true' INT TERM
. "$SOURCE/scripts/lib/main-window.sh"
if command -v xdotool >/dev/null && await_main_window_of "$corvelle" 60 >/dev/null; then
  say "Corvelle's window is on screen, $(elapsed) ms after the command."
fi
wait "$corvelle"
