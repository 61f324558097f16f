#!/usr/bin/env bash
# Installs what is missing, builds Corvelle and runs every test under a virtual
# X server and a private session bus.
#
# Users never run the program as root, and the kernel's rules for normal users
# (protected hard links, file ownership, private folders) only hold for them:
# started as root, this script builds as root, then runs the suite as an
# unprivileged user (CORVELLE_TEST_USER, default "ctester", made when missing)
# with the build readable and the test outputs writable by it. The few tests
# that need a second user (another user's processes and folders) then run
# once more as root. Started as a normal user, everything runs as that user.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

ctest_all() {
  xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" \
    ctest --output-on-failure --timeout 600 -j "$(nproc)" "$@"
}

if [ "$(id -u)" -ne 0 ]; then
  cd build
  ctest_all
  exit
fi

scripts/lib/test-user.sh prepare
user="${CORVELLE_TEST_USER:-ctester}"
status=0
runuser -u "$user" -- env -u XDG_RUNTIME_DIR -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY -u XAUTHORITY bash -c 'cd build && exec "$0" "$@"' \
  xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" ctest --output-on-failure --timeout 600 -j "$(nproc)" || status=$?
# The tests that need another user's processes or folders (skipped above):
# only the superuser can make them. Their names are listed here.
(cd build && ctest_all -R 'AnotherUser|OnlyTheUsersOwnProcesses') || status=$?
exit $status
