#!/usr/bin/env bash
# The language picker switches Corvelle to each of its four languages; the
# main window, the tray menu and the link panel speak it at once, without
# reopening anything (screenshots of each, in each language).
#
#   languages_journey.sh BUILD_DIR OUT_DIR   (under a display and a session bus)
. "$(dirname "$0")/lib/journey.sh"
journey_begin languages "$@"
. "$E2E_DIR/lib/profile_apps.sh"
. "$E2E_DIR/lib/window.sh"

with_firefox
start_web_server
{
  printf '[General]\nStartWithLastProfile=1\nVersion=2\n\n'
  i=0
  for name in Perso Travail; do
    printf '[Profile%d]\nName=%s\nIsRelative=1\nPath=Profiles/%s\n\n' "$i" "$name" "$name"
    quiet_firefox_profile "$FIREFOX_PROFILES/Profiles/$name" "$name"
    i=$((i + 1))
  done
} > "$FIREFOX_PROFILES/profiles.ini"
plist_set "$SETTINGS" profileColors '{"Perso": "#34C759", "Travail": "#0A84FF"}'
plist_set "$SETTINGS" lastFamily firefox
plist_set "$SETTINGS" language en

start_tray
start_corvelle
await_main_window
xdg-settings set default-web-browser com.corvelle.app.desktop
for name in Perso Travail; do await_profile_app Firefox "$name" 120; done
# Two profiles open, so that a link asks with the panel.
open_profile_app Firefox Perso
open_profile_app Firefox Travail
unminimize_main_window

# language code, its name in the picker, then a text of the window (the
# profile-app button of a running profile), of the tray menu and of the panel in that language.
LANGUAGES=(
  "fr|Français|Arrêter l'app profil|Ouvrir Corvelle|Ouvrir le lien dans…"
  "es|Español|Detener la app perfil|Abrir Corvelle|Abrir el enlace en…"
  "de|Deutsch|App-Profil stoppen|Corvelle öffnen|Link öffnen in…"
  "en|English|Stop app profile|Open Corvelle|Open link in…"
)
for entry in "${LANGUAGES[@]}"; do
  IFS='|' read -r code name window_text menu_text panel_text <<< "$entry"
  raise_main_window
  select_card Perso
  choose_language "$name"
  await 10 name=profileAppButton text="$window_text"
  [ "$(plist_get "$SETTINGS" language)" = "$code" ] || fail "$code: the language was not stored"
  shot "$code-1-window"

  open_tray_menu
  present class=MainWindow || fail "$code: the click on the tray icon took the window away"
  await 10 any="$menu_text"
  shot "$code-2-tray-menu"
  press Escape
  await_gone 10 class=QMenu

  xdg-open "http://127.0.0.1:$PORT/$code"
  await 15 class=LienChoixVue
  await 5 text="$panel_text"
  sleep 1
  shot "$code-3-panel"
  press Escape
  await_gone 10 class=LienChoixVue
  log "$code: window, tray menu and panel in $name"
done
stop_corvelle
log "passed"
