#!/usr/bin/env bash
# Link rules with real browsers: Firefox "Work" and "Home" (Home the default
# profile for links) and Chromium "Dev". Through the Links sheet of the
# window a person turns on the clean-up and the every-browser switch and adds
# the rule github.com → Chromium "Dev"; then `xdg-open`, as any application
# would, and the local web server's request log proves where each page went:
#   - a link no rule claims reaches Firefox's default profile for links;
#   - a search-result redirect arrives unwrapped, its tracking parameters gone;
#   - a github.com link reaches Chromium "Dev" (there is no network: the
#     address is found in that profile's own session files);
#   - with several profiles open the panel asks, grouped by browser; a digit
#     key chooses; "Remember for <host>" stores a rule, and the next link to
#     that host goes straight to its profile.
# Screenshots of the sheet and the panel in the four languages.
#
#   link_rules_journey.sh BUILD_DIR OUT_DIR   (under a display and a session bus)
. "$(dirname "$0")/lib/journey.sh"
journey_begin link_rules "$@"
. "$E2E_DIR/lib/profile_apps.sh"
. "$E2E_DIR/lib/window.sh"

start_web_server
with_firefox
with_chromium

{
  printf '[General]\nStartWithLastProfile=1\nVersion=2\n\n'
  i=0
  for name in Work Home; do
    printf '[Profile%d]\nName=%s\nIsRelative=1\nPath=Profiles/%s\n\n' "$i" "$name" "$name"
    quiet_firefox_profile "$FIREFOX_PROFILES/Profiles/$name" "$name"
    i=$((i + 1))
  done
} > "$FIREFOX_PROFILES/profiles.ini"
mkdir -p "$DATA/UserData/chromium/Dev"
plist_set "$SETTINGS" profileColors '{"Work": "#0A84FF", "Home": "#34C759", "chromium/Dev": "#AF52DE"}'
plist_set "$SETTINGS" lastFamily firefox
plist_set "$SETTINGS" defaultLinkFamily firefox
plist_set "$SETTINGS" defaultLinkProfile Home
plist_set "$SETTINGS" language en

# "PATH USER-AGENT" lines of the server's log: Firefox profiles name
# themselves in their user agent.
reached() { # path profile
  wait_for 40 grep -qx -- "$(printf '%s' "$1" | sed 's/[][\.*^$]/\\&/g') profile-$2" "$REQUESTS"
}
in_chromium_profile() { grep -rqaF -- "$2" "$DATA/UserData/chromium/$1"; } # profile text
panel_rows() { # the accessible names of the panel's rows, top to bottom
  awk -F'\t' '$7 == "ligneOuverte" && $3 > 0 { print $2 "\t" $8 }' "$CORVELLE_E2E_LAYOUT" | sort -n | cut -f2
}
row_number() { panel_rows | grep -nx -- "$1" | cut -d: -f1; } # profile
# A check box toggles only on its box and label: click the box, at its left end.
tick() { # object-name
  await 10 class=QCheckBox name="$1"
  local x y w h
  read -r x y w h < <(awk -F'\t' -v n="$1" '$6 == "QCheckBox" && $7 == n && $3 > 0 { print $1, $2, $3, $4; exit }' "$CORVELLE_E2E_LAYOUT")
  log "tick $1"
  xdotool mousemove $((x + 9)) $((y + h / 2)) sleep 0.2 click 1
  sleep 0.3
}
pointer_away() { xdotool mousemove 2 895; } # no hover on what comes up
open_links_sheet() {
  raise_main_window
  click name=linksButton
  await 10 class=LinksSheet
  sleep 0.5
}
close_links_sheet() {
  click class=PremiumPrimaryButton name=fermer
  await_gone 10 class=LinksSheet
}

start_corvelle
await_main_window

# Corvelle made the default browser from the window; the alert that says so
# offers the every-browser switch, which is turned on there.
click name=defaultBrowserButton
await 30 name=defaultBrowserAlert
tick everyBrowser
shot 0-default-browser-done
click class=QPushButton text=OK
await_gone 10 name=defaultBrowserAlert
[ "$(xdg-settings get default-web-browser)" = com.corvelle.app.desktop ] || fail "Corvelle is not the default browser"
[ "$(plist_get "$SETTINGS" linksEveryBrowser)" = true ] || fail "the every-browser switch of the alert was not stored"
for name in Work Home; do await_profile_app Firefox "$name" 120; done

# The sheet: clean-up on, then the rule github.com → Chromium "Dev".
open_links_sheet
tick unwrap
tick stripTracking
click name=ajouterRegle
await 10 class=LinkRuleEditor
click name=rulePattern
type_text "github.com"
click name=ruleTarget
await 10 class=Item text="Chromium · Dev"
click class=Item text="Chromium · Dev"
await_gone 5 class=Item text="Chromium · Dev"
click class=PremiumPrimaryButton name=ok
await_gone 10 class=LinkRuleEditor
await 5 class=Item text~"^1\. +github\.com +→ +Chromium · Dev"
click name=tryLink
type_text "https://github.com/acme/widget?utm_source=mail"
await 5 name=tryResult text~"Chromium · Dev.*rule 1"
shot 1-sheet-rule-added
close_links_sheet
[ "$(plist_get "$SETTINGS" linkRules)" = '[{"family": "chromium", "pattern": "github.com", "profile": "Dev"}]' ] \
  || fail "the rule stored is $(plist_get "$SETTINGS" linkRules)"
[ "$(plist_get "$SETTINGS" linkCleanup)" = '{"stripTracking": true, "unwrap": true}' ] \
  || fail "the clean-up stored is $(plist_get "$SETTINGS" linkCleanup)"
log "default browser made from the window, every browser on from its alert; sheet: clean-up on, rule github.com → Chromium Dev stored"

# No rule claims it, nothing is open: Firefox's default profile for links.
xdg-open "http://127.0.0.1:$PORT/plain?page=1"
reached "/plain?page=1" Home || fail "a link no rule claims did not reach Firefox Home"
log "plain link: Firefox Home (default profile)"

# A search-result redirect: unwrapped, tracking parameters dropped, the rest kept in order.
inner="http://127.0.0.1:$PORT/wrapped?id=7&utm_source=news&lang=fr&fbclid=XYZ#part"
wrapped="https://www.google.com/url?sa=t&q=$(/usr/bin/python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1], safe=""))' "$inner")&usg=AOv"
xdg-open "$wrapped"
reached "/wrapped?id=7&lang=fr" Home || fail "the wrapped link did not arrive unwrapped and clean: $(tail -3 "$REQUESTS")"
log "wrapped link: unwrapped, without utm_source and fbclid, at Firefox Home"

# The rule: github.com goes to Chromium "Dev", whatever is open.
xdg-open "http://github.com/acme/widget?tab=readme&utm_medium=social"
wait_for 60 in_chromium_profile Dev "github.com/acme/widget?tab=readme" || fail "the github.com link did not reach Chromium Dev"
in_chromium_profile Dev utm_medium && fail "Chromium Dev got the tracking parameter"
wait_for 30 profile_app_running Chromium Dev || fail "the github.com link did not go through Dev's profile app"
log "github.com link: Chromium Dev"

# Three profiles open in two browsers: the panel asks, grouped by browser; digits choose.
open_profile_app Firefox Work
pointer_away
xdg-open "http://127.0.0.1:$PORT/asked"
await 15 class=LienChoixVue
await 5 name=hoteDuLien text~"127\.0\.0\.1"
sleep 1
[ "$(panel_rows | tr '\n' ' ')" = "Home Work Dev " ] || fail "the panel offers: $(panel_rows | tr '\n' ' ')"
present name=groupeNavigateur text=Chromium || fail "the panel does not group the rows by browser"
shot 2-panel-three-open
requested /asked && fail "delivered before the choice"
work_key=$(row_number Work)
press "$work_key"
reached /asked Work || fail "key $work_key did not send the link to Work"
await_gone 10 class=LienChoixVue
log "panel: key $work_key chose Work"

# "Remember for localhost": the choice becomes the first rule; the next link skips the panel.
xdg-open "http://localhost:$PORT/remember-1"
await 15 class=LienChoixVue
await 5 name=retenirPourHote text~"localhost"
tick retenirPourHote
home_key=$(row_number Home)
press "$home_key"
reached /remember-1 Home || fail "key $home_key with remember did not send the link to Home"
await_gone 10 class=LienChoixVue
[ "$(plist_get "$SETTINGS" linkRules)" = \
  '[{"family": "firefox", "pattern": "localhost", "profile": "Home"}, {"family": "chromium", "pattern": "github.com", "profile": "Dev"}]' ] \
  || fail "remember stored $(plist_get "$SETTINGS" linkRules)"
xdg-open "http://localhost:$PORT/remember-2"
reached /remember-2 Home || fail "the remembered host did not go straight to Home"
present class=LienChoixVue && fail "a panel came for a remembered host"
log "remember: rule localhost → Firefox Home stored first; the next localhost link went straight there"

# The sheet and the panel in each language.
unminimize_main_window
LANGUAGES=("fr|Français|règle 2" "es|Español|regla 2" "de|Deutsch|Regel 2" "en|English|rule 2")
for entry in "${LANGUAGES[@]}"; do
  IFS='|' read -r code name reason <<< "$entry"
  raise_main_window
  choose_language "$name"
  [ "$(plist_get "$SETTINGS" language)" = "$code" ] || fail "$code: the language was not stored"
  open_links_sheet
  click name=tryLink
  type_text "github.com/acme"
  await 5 name=tryResult text~"$reason"
  shot "3-$code-sheet"
  close_links_sheet
  pointer_away
  xdg-open "http://127.0.0.1:$PORT/lang-$code"
  await 15 class=LienChoixVue
  sleep 1
  shot "4-$code-panel"
  press Escape
  await_gone 10 class=LienChoixVue
  log "$code: sheet and panel"
done
stop_corvelle
log "passed"
