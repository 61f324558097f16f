# A person's gestures on Corvelle's main window, by the names its widgets
# carry (object names and accessible names, as a screen reader finds them).
# Sourced after journey.sh.

. "$E2E_DIR/../scripts/lib/main-window.sh"

await_main_window() {
  await 30 class=MainWindow
  sleep 1.5 # the window fades and slides in
}

# The card of a profile (its accessible name starts with the profile's name).
card() { echo "access~^$(printf '%s' "$1" | sed 's/[][\.*^$+?(){}|]/\\&/g')( |\$)"; }
await_card() { await 30 name=profileCard "$(card "$1")"; }
select_card() {
  click name=profileCard "$(card "$1")"
  sleep 0.6 # a single click selects once the double-click interval has passed
}
double_click_card() { double_click name=profileCard "$(card "$1")"; }

# The name sheet: its field takes focus by itself; Return confirms.
fill_name_sheet() { # name
  await 10 name=nameEntrySheet
  sleep 0.4
  press ctrl+a
  type_text "$1"
  press Return
  await_gone 10 name=nameEntrySheet
}
create_profile() { # name
  click name=newProfileButton
  fill_name_sheet "$1"
}
rename_selected() { # new name
  click class=CircleIconButton access=Rename
  fill_name_sheet "$1"
}
delete_selected() {
  click name=deleteProfileButton
  click name=delete
}

# The colour well opens the colour dialog; its HTML field takes "#rrggbb".
pick_color() { # #rrggbb
  click access=Color
  await 10 class=QColorDialog
  click class=QLineEdit text~"^#"
  press ctrl+a
  type_text "$1"
  press Return
  await_gone 10 class=QColorDialog
}
pick_emoji() { # emoji
  click access=Emoji
  await 10 name=iconPickerSheet
  click access="$1"
  await_gone 10 name=iconPickerSheet
}
set_nickname() { # text
  click "access~^Nickname"
  press ctrl+a
  type_text "$1"
  press Tab
}

# After a launch the window minimises itself; a person brings it back.
unminimize_main_window() {
  if ! await_main_window_of "$CORVELLE" 1 >/dev/null; then
    local win
    for win in $(xdotool search --pid "$CORVELLE" --name '^Corvelle$'); do xdotool windowmap "$win"; done
  fi
  sleep 1
  raise_main_window
}

choose_from_picker() { # picker-object-name item-text
  click name="$1"
  await 10 class=QMenu
  click class=QAction text~"$2"
  sleep 0.5
}
choose_language() { choose_from_picker languagePicker "$1"; } # the language's own name
choose_family() { choose_from_picker familyPicker "$1"; }

# Gives Corvelle's main window the keyboard focus, as a click on it does: the
# program becomes the active application.
activate_main_window() {
  local win
  win=$(await_main_window_of "$CORVELLE" 10) || fail "no main window to activate"
  xdotool windowfocus "$win"
  sleep 0.5
}

# Brings the main window above the browsers' (there is no window manager to do it).
raise_main_window() {
  local win
  win=$(await_main_window_of "$CORVELLE" 10) || return 0
  xdotool windowraise "$win"
  sleep 0.5
}

# The advice to create a second profile, shown while a family has fewer than
# two: its OK opens the browser's own Profile Manager, which the person then
# leaves (here: that Firefox is ended by pid). Families without a Profile
# Manager (Chromium's) open nothing: pass 0 as the second argument.
dismiss_single_profile_alert() { # [seconds for the alert [seconds for the Profile Manager]]
  if wait_for "${1:-5}" present name=singleProfileAlert; then
    click class=QPushButton name=ok window~"second profile"
    await_gone 5 name=singleProfileAlert
    local pid exe deadline=$(( SECONDS + ${2:-15} ))
    while [ "$SECONDS" -lt "$deadline" ]; do
      for pid in $(world_pids); do
        exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || continue
        [[ $exe == "$CORVELLE_APPLICATIONS_DIR"/* ]] && kill "$pid" && log "Profile Manager (pid $pid) closed" && return 0
      done
      sleep 0.5
    done
  fi
}
