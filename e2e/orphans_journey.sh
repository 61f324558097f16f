#!/usr/bin/env bash
# Profile apps across starts of Corvelle, with the real Firefox:
#   - a profile deleted outside Corvelle loses its profile app at the next
#     start, unless that profile app is running; a bundle Corvelle did not
#     make stays where it is;
#   - Corvelle killed with SIGKILL while it builds profile apps, then started
#     again, leaves every profile app whole: Info.plist, launcher, icon and
#     seal all read back.
#
#   orphans_journey.sh BUILD_DIR OUT_DIR   (under a display and a session bus)
. "$(dirname "$0")/lib/journey.sh"
journey_begin orphans "$@"
. "$E2E_DIR/lib/profile_apps.sh"

with_firefox
NAMES=(Perso Travail Vieux Famille Sport Voyage)
write_profiles_ini() { # NAME…
  local i=0 name
  {
    printf '[General]\nStartWithLastProfile=1\nVersion=2\n\n'
    for name in "$@"; do
      printf '[Profile%d]\nName=%s\nIsRelative=1\nPath=Profiles/%s\n\n' "$i" "$name" "$name"
      i=$((i + 1))
    done
  } > "$FIREFOX_PROFILES/profiles.ini.new"
  mv "$FIREFOX_PROFILES/profiles.ini.new" "$FIREFOX_PROFILES/profiles.ini"
}
for name in "${NAMES[@]}"; do quiet_firefox_profile "$FIREFOX_PROFILES/Profiles/$name" "$name"; done
write_profiles_ini "${NAMES[@]}"
plist_set "$SETTINGS" profileColors '{"Perso": "#34C759", "Travail": "#0A84FF", "Vieux": "#FF9500", "Famille": "#AF52DE", "Sport": "#FF3B30", "Voyage": "#5AC8FA"}'
plist_set "$SETTINGS" lastFamily firefox
plist_set "$SETTINGS" language en

start_corvelle
for name in "${NAMES[@]}"; do await_profile_app Firefox "$name" 120; done
shot 1-all-prepared
stop_corvelle

# A bundle of someone else's in the clones folder, and Travail's profile app running.
FOREIGN="$CLONES/Notes.app"
mkdir -p "$FOREIGN/Contents/MacOS"
write_info_plist "$FOREIGN/Contents/Info.plist" notes org.example.notes Notes 1.0 notes.icns
open_profile_app Firefox Travail

# Vieux and Travail are deleted outside Corvelle.
write_profiles_ini Perso Famille Sport Voyage
start_corvelle
wait_for 60 test ! -e "$CLONES/Firefox – Vieux.app" || fail "the orphan of Vieux was not removed"
sleep 3 # the removal ran: anything it was going to take is gone by now
shot 2-after-orphan-removal
test -e "$CLONES/Firefox – Travail.app/Contents/Info.plist" || fail "the running profile app of a deleted profile was removed"
test -e "$FOREIGN/Contents/Info.plist" || fail "a bundle Corvelle did not make was removed"
for name in Perso Famille Sport Voyage; do profile_app_whole Firefox "$name" || fail "$name's profile app was touched"; done
log "orphan of Vieux removed; running Travail and the foreign Notes.app kept"
stop_corvelle
quit_profile_app Firefox Travail

# A new Firefox version: the next start rebuilds every profile app, and is
# killed in the middle of it.
write_profiles_ini Perso Famille Sport Voyage
/usr/bin/python3 - "$CORVELLE_APPLICATIONS_DIR/Firefox.app/Contents/Info.plist" <<'PY'
import plistlib, sys
with open(sys.argv[1], 'rb') as f: info = plistlib.load(f)
info['CFBundleShortVersionString'] = info['CFBundleVersion'] = info['CFBundleShortVersionString'] + '.1'
with open(sys.argv[1], 'wb') as f: plistlib.dump(info, f)
PY
before=$(clones_state)
"$BUILD/corvelle" >> "$OUT/corvelle.log" 2>&1 &
CORVELLE=$!
PIDS+=("$CORVELLE")
# Killed at the first change of the clones folder: a build has begun.
wait_for 60 clones_changed_since "$before" || fail "no rebuild began"
kill -9 "$CORVELLE"
wait "$CORVELLE" 2>/dev/null || true
left=""
for name in Perso Famille Sport Voyage; do left+="$name: $(profile_app_state Firefox "$name"); "; done
log "killed during the rebuild; left behind: $left"

start_corvelle
for name in Perso Famille Sport Voyage; do
  wait_for 120 profile_app_current Firefox "$name" || fail "$name's profile app is not whole after the restart"
done
shot 3-after-restart
log "every profile app whole after SIGKILL and a restart"
stop_corvelle
log "passed"
