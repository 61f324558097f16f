#!/usr/bin/env bash
# Renders the main window in its telling states and four languages to PNG
# files (default: build/screens) under a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/screens}"
cmake --build build --target corvelle_window_screens >/dev/null
xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- \
  ./build/tests/screens/corvelle_window_screens "$out"
