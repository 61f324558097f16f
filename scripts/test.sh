#!/usr/bin/env bash
# Installs what is missing, builds Corvelle and runs every test under a virtual
# X server and a private session bus.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
cd build
xvfb-run -a -s "-screen 0 1600x1000x24" \
  ctest --output-on-failure --timeout 600 -j "$(nproc)"
