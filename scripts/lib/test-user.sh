#!/usr/bin/env bash
# `test-user.sh prepare` (as root, from the checkout): makes the unprivileged
# test user when missing and lets it run the suite of this checkout: the path
# to the checkout traversable, the sources readable, the build folder (where
# ctest and the tests write) its own.
set -euo pipefail
[ "${1:-}" = prepare ] || { echo "usage: $0 prepare" >&2; exit 64; }
[ "$(id -u)" -eq 0 ] || { echo "test-user.sh: run as root" >&2; exit 1; }
user="${CORVELLE_TEST_USER:-ctester}"
checkout="$(pwd -P)"

if ! id -u "$user" >/dev/null 2>&1; then
  echo "Making the test user $user"
  useradd --create-home --shell /bin/bash --user-group "$user"
fi
home="$(getent passwd "$user" | cut -d: -f6)"
[ -d "$home" ] || { mkdir -p "$home"; chown "$user:" "$home"; chmod 700 "$home"; }

as_user() { runuser -u "$user" -- "$@"; }

# Every folder above the checkout: passing through only (no listing), given
# to this user alone where the file system keeps access lists.
dir="$checkout"
parents=()
while [ "$dir" != / ]; do dir="$(dirname "$dir")"; parents=("$dir" "${parents[@]}"); done
for d in "${parents[@]}" "$checkout"; do
  as_user test -x "$d" && continue
  setfacl -m "u:$user:x" "$d" 2>/dev/null || chmod o+x "$d"
  echo "Let $user pass through $d"
done

# The sources (a checkout made with a private umask): readable.
if ! as_user test -r "$checkout/CMakeLists.txt"; then
  find "$checkout" -path "$checkout/build" -prune -o -exec chmod o+rX {} +
fi

# The build: the tests write beside it (ctest's logs, test lists made at run
# time, sandboxes of some tests).
chown -R "$user:" "$checkout/build"
