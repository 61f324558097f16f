#!/usr/bin/env bash
# Installs what is missing, builds Corvelle and starts it. Without a display it
# runs under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a dbus-run-session -- ./build/corvelle "$@"
fi
exec ./build/corvelle "$@"
