#!/usr/bin/env bash
# A person's first hour with Corvelle and the real Firefox, through the window:
# no profiles file yet (the notice says so); "Work" and "Home" created with
# "+" (Firefox's own -CreateProfile); "Work" given a colour, an emoji and a
# nickname in the detail pane; a double click on it shows the splash, then a
# real Firefox runs from its profile app, the card says it runs and the button
# reads "Stop app profile"; the profile app reads back with plistutil, an ICNS reader and
# codesign; Firefox quits; "Work" becomes "Travail"; "Home" is deleted: its
# section leaves profiles.ini and its folder goes to the Trash, from where the
# desktop's trash tool restores it.
#
#   gecko_journey.sh BUILD_DIR OUT_DIR   (under a display and a session bus)
. "$(dirname "$0")/lib/journey.sh"
journey_begin gecko "$@"
. "$E2E_DIR/lib/profile_apps.sh"
. "$E2E_DIR/lib/window.sh"

with_firefox
plist_set "$SETTINGS" lastFamily firefox
plist_set "$SETTINGS" language en
INI=$FIREFOX_PROFILES/profiles.ini
section_of() { grep -qx "Name=$1" "$INI" 2>/dev/null; }

start_corvelle
await_main_window
await 20 text~"^No profiles file"
dismiss_single_profile_alert
shot 1-no-profiles-file

create_profile Work
wait_for 60 section_of Work || fail "Firefox did not create Work"
await_card Work
dismiss_single_profile_alert
create_profile Home
wait_for 60 section_of Home || fail "Firefox did not create Home"
await_card Home
shot 2-created

# Work: a colour, an emoji, a nickname.
select_card Work
pick_color "#ff3b30"
pick_emoji "🚀"
set_nickname "Bureau"
wait_for 10 sh -c "grep -q '#FF3B30' '$SETTINGS' || plistutil -i '$SETTINGS' -f xml | grep -qi 'ff3b30'" \
  || fail "the colour was not stored"
shot 3-work-dressed

# A double click: the splash breathes until the profile app runs.
double_click_card Work
await 20 class=LaunchSplash
shot 4-splash
wait_for 90 profile_app_running Firefox Work || fail "no Firefox runs from Work's profile app"
await_gone 30 class=LaunchSplash
await 30 name=profileCard access~"^Work" desc=running
await 10 name=profileAppButton text="Stop app profile"
unminimize_main_window
shot 5-work-running

APP=$(clone_path Firefox Work)
profile_app_whole Firefox Work || fail "Work's profile app does not read back whole"
[ "$(clone_info Firefox Work QLRColor)" = "#FF3B30" ] || fail "Info.plist colour: $(clone_info Firefox Work QLRColor)"
[ "$(clone_info Firefox Work QLREmoji)" = "🚀" ] || fail "Info.plist emoji: $(clone_info Firefox Work QLREmoji)"
[ "$(clone_info Firefox Work QLRBanner)" = "Bureau" ] || fail "Info.plist banner: $(clone_info Firefox Work QLRBanner)"
grep -q -- "-profile" "$APP/Contents/MacOS/corvelle-launch" || fail "the launcher does not name the profile"
entry=$(grep -lx "Name=Firefox – Work" "$HOME"/.local/share/applications/*.desktop 2>/dev/null | head -1 || true)
if [ -n "$entry" ]; then
  desktop-file-validate "$entry" || fail "Work's desktop entry does not validate"
  log "desktop entry $(basename "$entry") validates"
else
  log "no desktop entry for Work's profile app"
fi
log "Work's profile app: colour, emoji, nickname, launcher, ICNS and seal read back"

# Firefox quits; Work is renamed Travail.
quit_profile_app Firefox Work
await 30 name=profileAppButton text~"^Launch"
rename_selected Travail
wait_for 20 section_of Travail || fail "profiles.ini has no Travail"
section_of Work && fail "profiles.ini still has Work"
await_card Travail
shot 6-renamed

# Home is deleted: out of profiles.ini, its folder in the Trash, restorable.
home_folder=$(/usr/bin/python3 - "$INI" <<'PY'
import configparser, sys
ini = configparser.RawConfigParser(); ini.optionxform = str; ini.read(sys.argv[1])
print(next(ini[s]['Path'] for s in ini.sections() if ini[s].get('Name') == 'Home'))
PY
)
select_card Home
delete_selected
wait_for 20 sh -c "! grep -qx 'Name=Home' '$INI'" || fail "Home's section is still in profiles.ini"
test ! -e "$FIREFOX_PROFILES/$home_folder" || fail "Home's folder was not moved"
await_gone 10 name=profileCard access~"^Home"
shot 7-home-deleted
# The Trash records where the folder was (through whichever path Corvelle used).
original=$(trash-list 2>/dev/null | grep -F "/$(basename "$home_folder")" | head -1 | cut -d' ' -f3-)
[ -n "$original" ] || fail "Home's folder is not in the Trash"
echo 0 | trash-restore "$original" >/dev/null || fail "the Trash could not restore Home's folder"
test -d "$FIREFOX_PROFILES/$home_folder" || fail "Home's folder did not come back where it was"
log "Home deleted: section gone, folder in the Trash and restored by trash-restore"
stop_corvelle
log "passed"
