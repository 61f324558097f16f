#!/usr/bin/env bash
# Chromium through the window: "Perso" created with "+" (a data folder of
# Corvelle's); launched as a profile app, seen running; a link, then a second
# one, reach that same instance (no new profile folder appears, one browser);
# stopped from the window; launched as a shortcut, seen running; closed from
# the window. The user's own Chromium profile (Chromium's own data folder,
# listed in its Local State) is in the list under its own name and launches
# the browser on that folder and profile.
#
#   chromium_journey.sh BUILD_DIR OUT_DIR   (under a display and a session bus)
. "$(dirname "$0")/lib/journey.sh"
journey_begin chromium "$@"
. "$E2E_DIR/lib/profile_apps.sh"
. "$E2E_DIR/lib/window.sh"

with_firefox
with_chromium
start_web_server
plist_set "$SETTINGS" lastFamily chromium
plist_set "$SETTINGS" language en
PROFILES_DIR=$DATA/UserData/chromium
# The user has used Chromium before: its own data folder with one profile.
OWN_DIR=$HOME/.config/chromium
mkdir -p "$OWN_DIR/Default"
printf '{"profile":{"info_cache":{"Default":{"name":"Holidays"}}}}\n' > "$OWN_DIR/Local State"

# Chromium's main processes started from a bundle on Perso's data folder: the
# browser, not its helpers. Helpers carry "--type=…"; Chromium rewrites their
# titles into one string, so the whole command line is searched, not its
# first words.
browsers_from() { # folder
  local pid exe args
  for pid in $(world_pids); do
    exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || continue
    [[ $exe == "$1"/* ]] || continue
    args=" $(tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null) " || continue
    [[ $args == *" --user-data-dir=${2:-$PROFILES_DIR/Perso} "* && $args != *" --type="* ]] && echo "$pid"
  done
  return 0
}
one_browser_from() { [ "$(browsers_from "$1" | wc -l)" -eq 1 ]; }
none_from() { [ -z "$(browsers_from "$@")" ]; }
profile_folders() { ls -1 "$PROFILES_DIR" 2>/dev/null | tr '\n' ' '; }

start_corvelle
await_main_window
dismiss_single_profile_alert 5 0
xdg-settings set default-web-browser com.corvelle.app.desktop
create_profile Perso
wait_for 20 test -d "$PROFILES_DIR/Perso" || fail "no data folder for Perso"
await_card Perso
dismiss_single_profile_alert 2 0
select_card Perso
shot 1-perso-created

# As a profile app.
APP=$(clone_path Chromium Perso)
click name=profileAppButton
wait_for 120 one_browser_from "$APP" || fail "Chromium did not start from Perso's profile app"
await 30 name=profileCard "$(card Perso)" desc=running
unminimize_main_window
shot 2-profile-app-running
folders=$(profile_folders)

xdg-open "http://127.0.0.1:$PORT/first"
wait_for 30 requested /first || fail "the first link did not reach Chromium"
xdg-open "http://127.0.0.1:$PORT/second"
wait_for 30 requested /second || fail "the second link did not reach Chromium"
sleep 2
one_browser_from "$APP" || fail "the second link started another Chromium"
[ "$(profile_folders)" = "$folders" ] || fail "a new profile folder appeared: $(profile_folders)"
wait_for 30 grep -rqa "127.0.0.1:$PORT/second" "$PROFILES_DIR/Perso" || fail "the link went elsewhere than Perso"
log "two links reached the one running profile app; folders: $folders"

raise_main_window
click name=profileAppButton text~"^Stop"
wait_for 30 none_from "$APP" || fail "Stop did not end the profile app"

# As a shortcut: the official Chromium with Perso's data folder.
click name=shortcutButton
wait_for 60 one_browser_from "$CORVELLE_APPLICATIONS_DIR/Chromium.app" || fail "the shortcut did not start Chromium"
await 30 name=shortcutButton text~"^Close"
unminimize_main_window
shot 3-shortcut-running
raise_main_window
click name=shortcutButton text~"^Close"
wait_for 30 none_from "$CORVELLE_APPLICATIONS_DIR/Chromium.app" || fail "Close shortcut did not end Chromium"
shot 4-stopped

# The user's own profile: listed under its own name, launched on
# Chromium's own folder and profile.
await_card Holidays
select_card Holidays
shot 5-own-profile
click name=shortcutButton
own_browser() {
  local pid
  for pid in $(browsers_from "$CORVELLE_APPLICATIONS_DIR/Chromium.app" "$OWN_DIR"); do
    [[ " $(tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null) " == *" --profile-directory=Default "* ]] && return 0
  done
  return 1
}
wait_for 60 own_browser || fail "the user's own Chromium profile did not start on its own folder"
await 30 name=shortcutButton text~"^Close"
log "the user's own Chromium profile is listed and launched"
raise_main_window
click name=shortcutButton text~"^Close"
wait_for 30 none_from "$CORVELLE_APPLICATIONS_DIR/Chromium.app" "$OWN_DIR" || fail "Close did not end the own profile's Chromium"
stop_corvelle
log "passed"
