#!/usr/bin/env bash
# Fuzzes every reader of outside input with clang's libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer: each target of fuzz/ runs SECONDS (default
# 60) from its seed corpus, in its own build folder (build-fuzz). New inputs
# are kept in build-fuzz/corpus/<target>; a crash leaves its input in
# build-fuzz/crashes/ and makes the script fail.
#   scripts/fuzz.sh [SECONDS] [TARGET…]      e.g.  scripts/fuzz.sh 600 appcast icns
# FUZZ_JOBS=N runs N targets at the same time; FUZZ_TIMEOUT=S (default 10) is how
# long one input may take before it counts as a hang (more on a loaded machine).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
scripts/install-deps.sh
for p in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ -n "${missing[*]:-}" ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=($(sed -n 's/^set(FUZZ_TARGETS \(.*\))$/\1/p' fuzz/CMakeLists.txt))
fi
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCORVELLE_BUILD_TESTS=OFF -DCORVELLE_FUZZ=ON "${launcher[@]}" >/dev/null
cmake --build build-fuzz --parallel "$(nproc)" --target $(printf 'fuzz_%s ' "${targets[@]}")

mkdir -p build-fuzz/crashes
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export QT_QPA_PLATFORM=offscreen
run_target() { # target: runs it, leaves its report in build-fuzz/<target>.log
  local t=$1 corpus="build-fuzz/corpus/$1"
  mkdir -p "$corpus"
  build-fuzz/fuzz/fuzz_$t "$corpus" "fuzz/corpus/$t" -max_total_time="$seconds" -max_len=65536 \
    -timeout="${FUZZ_TIMEOUT:-10}" -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="build-fuzz/crashes/$t-" \
    2>"build-fuzz/$t.log"
}
# FUZZ_JOBS targets run at once (default 1); each still runs SECONDS.
jobs_at_once="${FUZZ_JOBS:-1}"
declare -A running=()
failed=()
finish_one() { # pid target
  if ! wait "$1"; then
    failed+=("$2")
    tail -40 "build-fuzz/$2.log"
  fi
  echo "== $2: ${seconds}s"
  grep -E '^stat::number_of_executed_units|^stat::new_units_added|^stat::average_exec_per_sec' "build-fuzz/$2.log" | sed "s/^/  /" || true
}
for t in "${targets[@]}"; do
  while [ ${#running[@]} -ge "$jobs_at_once" ]; do
    for pid in "${!running[@]}"; do
      if ! kill -0 "$pid" 2>/dev/null; then finish_one "$pid" "${running[$pid]}"; unset "running[$pid]"; fi
    done
    [ ${#running[@]} -ge "$jobs_at_once" ] && sleep 1
  done
  run_target "$t" &
  running[$!]=$t
done
for pid in "${!running[@]}"; do finish_one "$pid" "${running[$pid]}"; done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Failed: ${failed[*]} (inputs in build-fuzz/crashes)"
  exit 1
fi
echo "No failure in ${#targets[@]} targets."
