#!/usr/bin/env bash
# Time from the README's run command to Corvelle's window on screen, as a
# newcomer meets it: a fresh clone of this repository (first run: configure and
# full build), then the same command again (second run: nothing to build).
# The packages are assumed installed (the install step is timed apart).
#
#   bench/run_to_window.sh [CLONE_DIR]     (default: a new temporary folder)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
clone=${1:-$(mktemp -d)/corvelle}
git clone -q "$source_dir" "$clone"
cd "$clone"
for run in first second; do
  start=$(date +%s%N)
  scripts/run.sh --virtual-display --sandbox 2> "$clone/run-$run.log" || { cat "$clone/run-$run.log" >&2; exit 1; }
  total=$(( ($(date +%s%N) - start) / 1000000 ))
  window=$(sed -n "s/^Corvelle's window is on screen, \([0-9]*\) ms after the command.*/\1/p" "$clone/run-$run.log")
  echo "$run run: window on screen after ${window:-?} ms (command ended after $total ms)"
done
echo "clone kept in $clone"
