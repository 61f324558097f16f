#!/usr/bin/env bash
# Configures and builds Corvelle into ./build (tests included; only the
# target named by CORVELLE_BUILD_TARGET when it is set).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVELLE_BUILD_TESTS=ON "$@" >/dev/null
cmake --build build --parallel "$(nproc)" ${CORVELLE_BUILD_TARGET:+--target "$CORVELLE_BUILD_TARGET"}
