#!/usr/bin/env bash
# The link hand-off against the browser's own: in the link journey's throwaway
# world (real Firefox, and Chromium when asked, under Xvfb and a private
# session bus), with one profile app running, times a link from the command
# that opens it to the page request, ROUNDS times (medians printed, with the
# median of the round-by-round differences from the browser's own hand-off,
# its quartiles, and the verdict on it).
#
#   bench/link_handoff.sh BUILD_DIR [ROUNDS] [FAMILIES]
#
# ROUNDS defaults to 41, FAMILIES to "firefox" ("firefox chromium" for both).
# The figures are appended to BUILD_DIR/bench-links/bench.txt.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "$1")
# shellcheck source=lib/virtual_display.sh
. "$here/lib/virtual_display.sh"
export JOURNEY_BENCH=${2:-41} JOURNEY_FAMILIES=${3:-firefox}
on_virtual_display 1280x800x24 dbus-run-session -- \
  "$here/../e2e/links_journey.sh" "$build" "$build/bench-links" en
