#!/usr/bin/env bash
# The journey of a link with real browsers. In a throwaway home Corvelle is
# made the session's default web browser with the window's own action; then
# `xdg-open URL`, as any application would, and a local web server's request
# log proves which profile's browser asked for the page:
#   - no profile app running: the default profile for links is launched and
#     receives the link;
#   - one running: the link goes straight to it;
#   - two running: the link-choice panel appears, a click on a profile delivers
#     there; the next link with the same open profiles gets a panel too, and
#     Escape drops it.
# With JOURNEY_FAMILIES="firefox chromium" Chromium takes the same road.
#
#   links_journey.sh BUILD_DIR OUT_DIR   (under a display and a session bus)
. "$(dirname "$0")/lib/journey.sh"
journey_begin links "$@"
. "$E2E_DIR/lib/profile_apps.sh"

with_firefox
start_web_server

# Three profiles of each browser; Famille is the default profile for links.
{
  printf '[General]\nStartWithLastProfile=1\nVersion=2\n\n'
  i=0
  for name in Perso Travail Famille; do
    printf '[Profile%d]\nName=%s\nIsRelative=1\nPath=Profiles/%s\n\n' "$i" "$name" "$name"
    quiet_firefox_profile "$FIREFOX_PROFILES/Profiles/$name" "$name"
    i=$((i + 1))
  done
} > "$FIREFOX_PROFILES/profiles.ini"
mkdir -p "$DATA/UserData/chromium/"{Perso,Travail,Famille}
plist_set "$SETTINGS" profileColors '{"Perso": "#34C759", "Travail": "#0A84FF", "Famille": "#FF9500", "chromium/Perso": "#FF9500"}'
plist_set "$SETTINGS" language en

# Which profile a page went to: Firefox profiles name themselves in their user
# agent; a Chromium profile keeps the address in its own session files.
delivered_to() { # family profile path
  case $1 in
    firefox) wait_for 30 grep -q "^$3 profile-$2\$" "$REQUESTS" ;;
    chromium)
      local data="$DATA/UserData/chromium" other
      wait_for 30 grep -rqa "127.0.0.1:$PORT$3" "$data/$2" || return 1
      for other in Perso Travail Famille; do
        [ "$other" = "$2" ] || ! grep -rqa "127.0.0.1:$PORT$3" "$data/$other" || return 1
      done ;;
  esac
}

panel_shown() { present class=LienChoixVue; }

# With JOURNEY_BENCH=ROUNDS (bench/link_handoff.sh): the cost of routing, from
# the command that opens a link to the request of the page. The anchor is the
# browser's own hand-off: the profile app's engine run again with the profile's
# arguments and the link, as a second start of the browser does; then
# Corvelle's light launcher (what the desktop entry runs) and xdg-open
# (through the desktop's default-browser setting). xdg-open is compared with
# xdg-open handing the link to the browser's own command through a desktop
# entry of its own, so that the script's own cost is in both. Each is judged
# on the median of its round-by-round differences with its anchor, against
# JOURNEY_BENCH_LIMIT_MS (default 20).
bench() { # family label
  [ -n "${JOURNEY_BENCH:-}" ] || return 0
  local clone="$CLONES/$2 – Perso.app" own
  case $1 in
    firefox) own="'$clone/Contents/MacOS/firefox-esr' --profile '$FIREFOX_PROFILES/Profiles/Perso'" ;;
    chromium) own="'$clone/Contents/MacOS/chromium-launcher' '--user-data-dir=$DATA/UserData/chromium/Perso'" ;;
  esac
  # xdg-utils cannot check an entry whose program path is quoted, so the
  # entry names a small script without spaces that runs the browser's command.
  local entries=${XDG_DATA_HOME:-$HOME/.local/share}/applications script="$HOME/.local/bin/bench-browser"
  mkdir -p "$entries" "$(dirname "$script")"
  printf '#!/bin/sh\nexec %s "$@"\n' "$own" > "$script"
  chmod +x "$script"
  printf '[Desktop Entry]\nType=Application\nName=Bench browser\nExec=%s %%u\nMimeType=x-scheme-handler/http;\n' \
    "$script" > "$entries/bench-browser.desktop"
  /usr/bin/python3 "$E2E_DIR/../bench/link_overhead.py" --limit "${JOURNEY_BENCH_LIMIT_MS:-20}" \
    "$PORT" "$REQUESTS" "$JOURNEY_BENCH" \
    "browser=$own {url}" \
    "launcher:browser=$BUILD/corvelle-link {url}" \
    "xdg-open-browser=xdg-mime default bench-browser.desktop x-scheme-handler/http ;; xdg-open {url}" \
    "xdg-open:xdg-open-browser=xdg-mime default com.corvelle.app.desktop x-scheme-handler/http ;; xdg-open {url}" \
    | tee -a "$OUT/bench.txt" >&2
  xdg-settings set default-web-browser com.corvelle.app.desktop
}

journey() { # family label
  local family=$1 label=$2
  log "== $label"
  plist_set "$SETTINGS" lastFamily "$family"
  plist_set "$SETTINGS" defaultLinkFamily "$family"
  plist_set "$SETTINGS" defaultLinkProfile Famille
  start_corvelle
  if [ "$(xdg-settings get default-web-browser 2>/dev/null)" != com.corvelle.app.desktop ]; then
    # The window's own action makes Corvelle the default browser and says so.
    click name=defaultBrowserButton
    await 30 name=defaultBrowserAlert
    shot "$family-0-default-browser"
    press Return
    await_gone 10 name=defaultBrowserAlert
    await_gone 10 name=defaultBrowserButton
  fi
  [ "$(xdg-settings get default-web-browser)" = com.corvelle.app.desktop ] || fail "Corvelle is not the default browser"
  wait_for 120 test -e "$CLONES/$label – Famille.app/Contents/MacOS/corvelle-launch" \
    || fail "profile apps of $label not prepared"
  sleep 2

  # None running: the default profile for links is launched and gets the link.
  xdg-open "http://127.0.0.1:$PORT/$family-none"
  delivered_to "$family" Famille "/$family-none" || fail "$label: the default profile for links did not get the link"
  profile_app_running "$label" Famille || fail "$label: the link did not go through Famille's profile app"
  log "no profile open: the link launched Famille and reached it"
  shot "$family-1-none-running"
  quit_profile_app "$label" Famille

  # One running: straight there.
  open_profile_app "$label" Perso
  xdg-open "http://127.0.0.1:$PORT/$family-one"
  delivered_to "$family" Perso "/$family-one" || fail "$label: the link did not reach the one running profile app"
  panel_shown && fail "$label: a panel appeared with only one profile open"
  log "one profile open: the link reached Perso"
  if [ -n "${JOURNEY_BENCH:-}" ]; then
    # The rounds leave many tabs and a second engine start behind: time only.
    bench "$family" "$label"
    stop_corvelle
    quit_profile_app "$label" Perso
    return 0
  fi

  # Two running: the panel asks; a click delivers to the chosen profile.
  open_profile_app "$label" Travail
  xdg-open "http://127.0.0.1:$PORT/$family-two"
  await 15 class=LienChoixVue
  sleep 1
  shot "$family-2-panel"
  requested "/$family-two" && fail "$label: delivered before the choice"
  click name=ligneOuverte access=Travail
  delivered_to "$family" Travail "/$family-two" || fail "$label: the chosen profile did not get the link"
  await_gone 10 class=LienChoixVue
  log "two profiles open: the panel asked, Travail got the link"

  # The next link with the same open profiles asks again; Escape drops it.
  xdg-open "http://127.0.0.1:$PORT/$family-three"
  await 15 class=LienChoixVue
  sleep 1
  shot "$family-3-panel-again"
  local panel
  panel=$(xdotool search --onlyvisible --name '^Corvelle$' | tail -1)
  xprop -id "$panel" _NET_WM_DESKTOP | grep -q 4294967295 || fail "$label: the panel is not on every desktop"
  press Escape
  await_gone 10 class=LienChoixVue
  sleep 2
  requested "/$family-three" && fail "$label: a dropped link was delivered"
  log "second link: a panel again; Escape dropped the link"

  stop_corvelle
  quit_profile_app "$label" Perso
  quit_profile_app "$label" Travail
}

for family in ${JOURNEY_FAMILIES:-firefox}; do
  case $family in
    firefox) journey firefox Firefox ;;
    chromium) with_chromium; journey chromium Chromium ;;
  esac
done
log "passed"
