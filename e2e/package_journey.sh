#!/usr/bin/env bash
# The Debian package, unpacked into a throwaway root with dpkg-deb, run from
# there in a sandbox home with the real Firefox:
#   - an unpacked package missing one of its helpers says which file, and
#     writes nothing;
#   - the program's desktop entry and a profile app's entry name the unpacked
#     install; the profile app, built by that program and launched through
#     its entry, gets a link sent with xdg-open (the program is the default
#     browser);
#   - started again where the desktop reads the install's own entry, after a
#     run from a build tree: its copy in the user's folder goes (no second
#     entry), and the profile app's entry is rewritten to the install;
#   - nothing written in the home names the source or build tree.
# The world lives in the temporary folder, outside the build tree, so that any
# path into that tree is a fault.
#
#   package_journey.sh BUILD_DIR OUT_DIR   (under a display and a session bus)
. "$(dirname "$0")/lib/journey.sh"
. "$E2E_DIR/lib/profile_apps.sh"
. "$E2E_DIR/lib/package.sh"
JOURNEY=package
BUILD=$(realpath "$1")
OUT=$(realpath -m "$2")
SOURCE=$(realpath "$E2E_DIR/..")
mkdir -p "$OUT"
rm -f "$OUT"/*.png "$OUT"/*.log
ROOT=$(mktemp -d "${TMPDIR:-/tmp}/corvelle-package.XXXXXX")
trap journey_end EXIT

deb=$(unpack_package "$BUILD" "$ROOT") || fail "no package built and unpacked"
INSTALL=$ROOT/unpacked
PROGRAM=$INSTALL/usr/bin/corvelle
PRIVATE=$INSTALL/usr/libexec/corvelle
log "package $(basename "$deb") unpacked in $INSTALL"

package_home "$ROOT"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME BROWSER MOZ_HEADLESS \
      XDG_CURRENT_DESKTOP DESKTOP_SESSION QT_QPA_PLATFORM QLR_CLONES_DIR CORVELLE_E2E_LAYOUT \
      CORVELLE_TOOLS_DIR CORVELLE_RESOURCES_DIR || true
export XDG_DATA_DIRS=/usr/local/share:/usr/share
ENTRY=$ENTRIES/com.corvelle.app.desktop

# A helper missing from the unpacked install: one clear message naming it.
mv "$PRIVATE/bin/open" "$ROOT/open.aside"
set +e
env -u DISPLAY -u WAYLAND_DISPLAY "$PROGRAM" > "$OUT/incomplete.log" 2>&1
status=$?
set -e
mv "$ROOT/open.aside" "$PRIVATE/bin/open"
[ "$status" = 1 ] || fail "an incomplete install ended with status $status (see $OUT/incomplete.log)"
grep -qF "$PRIVATE/bin/open is missing" "$OUT/incomplete.log" || fail "the message does not name the missing file: $(cat "$OUT/incomplete.log")"
[ ! -e "$ENTRY" ] || fail "an incomplete install wrote its desktop entry"
log "incomplete install: $(head -1 "$OUT/incomplete.log")"

make_firefox_bundle "$PRIVATE" "$CORVELLE_APPLICATIONS_DIR"
start_web_server
mkdir -p "$FIREFOX_PROFILES"
printf '[General]\nStartWithLastProfile=1\nVersion=2\n\n[Profile0]\nName=Perso\nIsRelative=1\nPath=Profiles/Perso\n\n' \
  > "$FIREFOX_PROFILES/profiles.ini"
quiet_firefox_profile "$FIREFOX_PROFILES/Profiles/Perso" Perso
plist_set "$SETTINGS" profileColors '{"Perso": "#34C759"}'
plist_set "$SETTINGS" lastFamily firefox
plist_set "$SETTINGS" language en

start_installed() {
  "$PROGRAM" >> "$OUT/corvelle.log" 2>&1 &
  CORVELLE=$!
  PIDS+=("$CORVELLE")
  wait_for 30 compgen -G "$XDG_RUNTIME_DIR/corvelle-*.sock" >/dev/null || fail "Corvelle did not start within 30 s"
}
exec_program() { # ENTRY_FILE: the program its Exec line starts
  sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$1"
}

# 1. The desktop does not read the unpacked install's entry: the program
#    writes its own, naming the install's link launcher.
start_installed
await_profile_app Firefox Perso 120
CLONE_ENTRY=$(grep -l "^X-Corvelle-Bundle=$(clone_path Firefox Perso)\$" "$ENTRIES"/corvelle-*.desktop) \
  || fail "no desktop entry for the profile app"
[ "$(exec_program "$ENTRY")" = "$PRIVATE/corvelle-link" ] || fail "the program's entry starts $(exec_program "$ENTRY")"
[ "$(exec_program "$CLONE_ENTRY")" = "$PRIVATE/bin/open" ] || fail "the profile app's entry starts $(exec_program "$CLONE_ENTRY")"
xdg-settings set default-web-browser com.corvelle.app.desktop
[ "$(xdg-settings get default-web-browser)" = com.corvelle.app.desktop ] || fail "Corvelle is not the default browser"

# The profile app launched as the desktop launches it, then a link.
gio launch "$CLONE_ENTRY"
wait_for 30 profile_app_running Firefox Perso || fail "the profile app did not start from its entry"
sleep 5
xdg-open "http://127.0.0.1:$PORT/from-the-package"
wait_for 30 grep -q "^/from-the-package profile-Perso\$" "$REQUESTS" || fail "the link did not reach Perso"
shot 1-link-delivered
log "profile app launched from its entry; the link reached Perso"
stop_corvelle
quit_profile_app Firefox Perso

# 2. An earlier run from a build tree left its entries; now the desktop reads
#    the install's own entry.
printf '[Desktop Entry]\nType=Application\nName=Corvelle\nExec=%s/corvelle-link %%U\nMimeType=x-scheme-handler/http;\n' \
  "$BUILD" > "$ENTRY"
sed -i "s|^Exec=[^ ]*|Exec=$BUILD/bin/open|" "$CLONE_ENTRY"
export XDG_DATA_DIRS=$INSTALL/usr/share:/usr/local/share:/usr/share
start_installed
wait_for 20 test ! -e "$ENTRY" || fail "the build tree's copy of the program's entry is still in the user's folder"
wait_for 20 sh -c "grep -q '^Exec=$PRIVATE/bin/open ' '$CLONE_ENTRY'" || fail "the profile app's entry still starts $(exec_program "$CLONE_ENTRY")"
log "second start: no entry of its own in the user's folder; the profile app's entry names the install"
stop_corvelle

# 3. Nothing in the home names the source or build tree.
if leaks=$(grep -rlF "$SOURCE" "$HOME" 2>/dev/null); then
  fail "files in the home name the source or build tree: $leaks"
fi
log "passed"
