#!/usr/bin/env bash
# Configures and builds Corvelle into ./build (tests included).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVELLE_BUILD_TESTS=ON "$@" >/dev/null
cmake --build build --parallel "$(nproc)"
