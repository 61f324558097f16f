#!/usr/bin/env bash
# An update of the installed Firefox: the package is upgraded under Corvelle
# (in a system root of the journey's own, standing for "/"), Corvelle brings
# its own bundle of it in step, and at the next activation of Corvelle's
# window every coloured profile app of Firefox that is not running is rebuilt
# for the new version; the running one is left as it is, and rebuilt once it
# quits.
#
#   updates_journey.sh BUILD_DIR OUT_DIR   (under a display and a session bus)
. "$(dirname "$0")/lib/journey.sh"
journey_begin updates "$@"
. "$E2E_DIR/lib/profile_apps.sh"
. "$E2E_DIR/lib/window.sh"

OLD=$(installed_firefox_version)
NEW=$OLD+1
with_installed_firefox "$OLD"
{
  printf '[General]\nStartWithLastProfile=1\nVersion=2\n\n'
  i=0
  for name in Perso Travail Famille; do
    printf '[Profile%d]\nName=%s\nIsRelative=1\nPath=Profiles/%s\n\n' "$i" "$name" "$name"
    quiet_firefox_profile "$FIREFOX_PROFILES/Profiles/$name" "$name"
    i=$((i + 1))
  done
} > "$FIREFOX_PROFILES/profiles.ini"
plist_set "$SETTINGS" profileColors '{"Perso": "#34C759", "Travail": "#0A84FF", "Famille": "#FF9500"}'
plist_set "$SETTINGS" lastFamily firefox
plist_set "$SETTINGS" language en

start_corvelle
await_main_window
[ "$(source_version Firefox)" = "$OLD" ] || fail "Corvelle made no bundle of the installed Firefox $OLD"
for name in Perso Travail Famille; do await_profile_app Firefox "$name" 120; done
open_profile_app Firefox Travail
raise_main_window
shot 1-before-update

# The update: the package goes from OLD to NEW; Corvelle's bundle of it follows.
upgrade_installed_firefox "$NEW"
log "Firefox $OLD → $NEW"
source_at() { [ "$(source_version Firefox)" = "$1" ]; } # version
wait_for 60 source_at "$NEW" || fail "Corvelle's bundle of the installed Firefox did not follow the upgrade"

# The next activation: another window had the focus, then Corvelle's gets it back.
for pid in $(clone_pids Firefox Travail); do
  firefox_window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1) && [ -n "$firefox_window" ] && break
done
[ -n "${firefox_window:-}" ] || fail "Travail's Firefox shows no window"
xdotool windowfocus "$firefox_window"
sleep 1
activate_main_window
for name in Perso Famille; do
  wait_for 120 built_for "$NEW" Firefox "$name" || fail "$name's profile app was not rebuilt for $NEW"
done
built_for "$OLD" Firefox Travail || fail "the running profile app of Travail was touched"
raise_main_window
shot 2-after-activation
log "after the activation: Perso and Famille built for $NEW, running Travail left at $OLD"

quit_profile_app Firefox Travail
wait_for 120 built_for "$NEW" Firefox Travail || fail "Travail's profile app was not rebuilt after it quit"
raise_main_window
shot 3-after-travail-quit
log "Travail rebuilt for $NEW once it quit"
stop_corvelle
log "passed"
