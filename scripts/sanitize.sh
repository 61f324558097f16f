#!/usr/bin/env bash
# Builds Corvelle with AddressSanitizer and UndefinedBehaviorSanitizer into its
# own build folder (build-sanitize) and runs the unit suite there (every test
# but the journeys with real browsers, which take too long under the
# sanitizers). Any report fails the test that made it. Extra arguments go to
# ctest (e.g. -R Updater).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVELLE_BUILD_TESTS=ON \
  -DCORVELLE_SANITIZE=ON "${launcher[@]}" >/dev/null
cmake --build build-sanitize --parallel "$(nproc)"
# Leaks are not looked for: the toolkit keeps objects until the process ends.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:detect_stack_use_after_return=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
cd build-sanitize
xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" \
  ctest --output-on-failure --timeout 900 -j "$(nproc)" -LE e2e "$@"
