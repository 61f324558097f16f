#!/usr/bin/env bash
# The journey of a link with real browsers: in a throwaway home, Corvelle is
# made the default web browser with the desktop's own tools; `xdg-open URL`
# then reaches the one running profile app of Firefox (and later Chromium), as
# a local web server proves by its request log; with two profile apps running
# the link-choice panel appears (screenshots) and a click on a profile delivers
# the link there.
#
#   xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- e2e/links_journey.sh BUILD_DIR OUT_DIR [LANGUAGE…]
#
# BUILD_DIR holds the corvelle program and its bin/ tools; screenshots and
# logs go to OUT_DIR. Ends every process it started. With JOURNEY_BENCH=N it
# also times N links against the browser's own hand-off (bench/link_handoff.sh).
set -euo pipefail

BUILD=$(realpath "$1")
OUT=$(realpath -m "$2")
shift 2
LANGUAGES=("${@:-en}")
mkdir -p "$OUT"

ROOT=$(mktemp -d "$BUILD/journey.XXXXXX")
export HOME=$ROOT/home TMPDIR=$ROOT/tmp XDG_RUNTIME_DIR=$ROOT/run
export CORVELLE_APPLICATIONS_DIR=$ROOT/Applications
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME BROWSER XDG_CURRENT_DESKTOP DESKTOP_SESSION MOZ_HEADLESS || true
mkdir -p "$HOME" "$TMPDIR" "$CORVELLE_APPLICATIONS_DIR" "$ROOT/www"
chmod 700 "$XDG_RUNTIME_DIR" 2>/dev/null || { mkdir -m 700 "$XDG_RUNTIME_DIR"; }
SUPPORT="$HOME/.local/share"
SETTINGS="$HOME/.config/com.corvelle.app.plist"
FIREFOX_PROFILES="$HOME/.config/mozilla/firefox"
CLONES="$HOME/Applications/Corvelle"
PIDS=()

log() { printf '[journey] %s\n' "$*" >&2; }
fail() { log "FAILED: $*"; exit 1; }

cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  # Browsers started by the profile apps run in their own sessions: end them by pid.
  for pid in $(pgrep -f "$ROOT" 2>/dev/null); do [ "$pid" != $$ ] && kill "$pid" 2>/dev/null || true; done
  sleep 1
  for pid in $(pgrep -f "$ROOT" 2>/dev/null); do [ "$pid" != $$ ] && kill -9 "$pid" 2>/dev/null || true; done
  # The profile apps of Chromium are full copies: keep the world only when asked.
  [ -n "${JOURNEY_KEEP:-}" ] || rm -rf "$ROOT"
}
trap cleanup EXIT

wait_for() { # seconds, command…
  local limit=$(( $1 * 10 )); shift
  for _ in $(seq "$limit"); do "$@" && return 0; sleep 0.1; done
  return 1
}

plist_set() { # file key value
  python3 - "$@" <<'PY'
import json, plistlib, sys, os
path, key, value = sys.argv[1:4]
value = json.loads(value) if value.startswith('{') else value
data = {}
if os.path.exists(path):
    with open(path, 'rb') as f:
        data = plistlib.load(f)
data[key] = value
os.makedirs(os.path.dirname(path), exist_ok=True)
with open(path, 'wb') as f:
    plistlib.dump(data, f)
PY
}

# Applications: Firefox and Chromium wrapped as bundles whose main binary lies inside.
make_bundle() { # name folder mainBinary declaredExecutable identifier version
  local bundle="$CORVELLE_APPLICATIONS_DIR/$1.app" entry
  mkdir -p "$bundle/Contents/MacOS" "$bundle/Contents/Resources"
  for entry in "$2"/* "$2"/.[!.]*; do
    [ -e "$entry" ] || continue
    if [ "$(basename "$entry")" = "$3" ]; then
      ln "$entry" "$bundle/Contents/MacOS/$3" 2>/dev/null || cp -p "$entry" "$bundle/Contents/MacOS/$3"
    else
      ln -s "$entry" "$bundle/Contents/MacOS/$(basename "$entry")"
    fi
  done
  python3 - "$bundle/Contents/Info.plist" "$4" "$5" "$1" "$6" <<'PY'
import plistlib, sys
path, exe, ident, name, version = sys.argv[1:6]
with open(path, 'wb') as f:
    plistlib.dump({'CFBundleExecutable': exe, 'CFBundleIdentifier': ident, 'CFBundleName': name,
                   'CFBundleShortVersionString': version, 'CFBundleVersion': version,
                   'CFBundlePackageType': 'APPL'}, f)
PY
}
FIREFOX_VERSION=$(sed -n 's/^Version=//p' /usr/lib/firefox-esr/application.ini | head -1)
make_bundle Firefox /usr/lib/firefox-esr firefox-esr firefox-esr org.mozilla.firefox "$FIREFOX_VERSION"
CHROMIUM_VERSION=$(/usr/lib/chromium/chromium --version 2>/dev/null | awk '{print $2}')
make_bundle Chromium /usr/lib/chromium chromium chromium-launcher org.chromium.Chromium "$CHROMIUM_VERSION"
SWITCHES="--no-first-run --disable-background-networking --disable-component-update --disable-sync --password-store=basic"
[ "$(id -u)" -eq 0 ] && SWITCHES="--no-sandbox $SWITCHES"
printf '#!/bin/sh\nexec "$(dirname "$(readlink -f "$0")")/chromium" %s "$@"\n' "$SWITCHES" > "$CORVELLE_APPLICATIONS_DIR/Chromium.app/Contents/MacOS/chromium-launcher"
chmod 755 "$CORVELLE_APPLICATIONS_DIR/Chromium.app/Contents/MacOS/chromium-launcher"

# Profiles: two of Firefox (each announcing itself in its user agent) and two of Chromium.
mkdir -p "$FIREFOX_PROFILES/Profiles"
{
  printf '[General]\nStartWithLastProfile=1\nVersion=2\n\n'
  i=0
  for name in Perso Travail Famille; do
    printf '[Profile%d]\nName=%s\nIsRelative=1\nPath=Profiles/%s\n\n' "$i" "$name" "$name"
    mkdir -p "$FIREFOX_PROFILES/Profiles/$name"
    cat > "$FIREFOX_PROFILES/Profiles/$name/user.js" <<JS
user_pref("general.useragent.override", "profile-$name");
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("app.update.enabled", false);
JS
    i=$((i + 1))
  done
} > "$FIREFOX_PROFILES/profiles.ini"
mkdir -p "$SUPPORT/Corvelle/UserData/chromium/"{Perso,Travail,Famille}
# Avatars: a colour for Perso, a photo for Travail.
plist_set "$SETTINGS" profileColors '{"Perso": "#34C759", "chromium/Perso": "#FF9500"}'
mkdir -p "$SUPPORT/Corvelle/avatars"
cp /usr/lib/firefox-esr/browser/chrome/icons/default/default128.png "$SUPPORT/Corvelle/avatars/Travail.png"
cp /usr/share/icons/hicolor/128x128/apps/chromium.png "$SUPPORT/Corvelle/avatars/chromium-Travail.png"

# A local web server that logs the path and the user agent of every request.
cat > "$ROOT/server.py" <<'PY'
import http.server, sys
class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with open(sys.argv[2], 'a') as log:
            log.write('%s %s\n' % (self.path, self.headers.get('User-Agent', '')))
        body = b'<html><body>ok</body></html>'
        self.send_response(200)
        self.send_header('Content-Type', 'text/html')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
http.server.ThreadingHTTPServer(('127.0.0.1', int(sys.argv[1])), Handler).serve_forever()
PY
PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
REQUESTS="$OUT/requests.log"
: > "$REQUESTS"
python3 "$ROOT/server.py" "$PORT" "$REQUESTS" &
PIDS+=($!)

start_corvelle() { # family language
  plist_set "$SETTINGS" lastFamily "$1"
  plist_set "$SETTINGS" language "$2"
  # Through the launcher, which finds no instance and becomes the program (same pid).
  "$BUILD/corvelle-link" >> "$OUT/corvelle.log" 2>&1 &
  CORVELLE=$!
  PIDS+=($CORVELLE)
  # Looked for at each try: a clean stop leaves no socket behind.
  wait_for 20 sh -c 'for s in "$1"/corvelle-*.sock; do [ -S "$s" ] && exit 0; done; exit 1' - "$XDG_RUNTIME_DIR" \
    || fail "Corvelle did not start"
}
stop_corvelle() { kill "$CORVELLE" 2>/dev/null || true; wait "$CORVELLE" 2>/dev/null || true; }

requested() { grep -q "^$1 " "$REQUESTS"; }

# Which profile a page went to: Firefox profiles name themselves in their user
# agent; a Chromium profile keeps the address in its own session files.
delivered_to() { # family profile path
  case $1 in
    firefox) grep -q "^$3 profile-$2\$" "$REQUESTS" ;;
    chromium)
      local data="$SUPPORT/Corvelle/UserData/chromium" other=Perso
      [ "$2" = Perso ] && other=Travail
      wait_for 30 grep -rqa "127.0.0.1:$PORT$3" "$data/$2" && ! grep -rqa "127.0.0.1:$PORT$3" "$data/$other" ;;
  esac
}

shot() { import -window root "$OUT/$1.png"; log "screenshot $OUT/$1.png"; }

# Clicks the panel's row of a profile: rows sit under the header, 8 points apart.
click_row() { # index (0-based)
  local win x y w h
  win=$(xdotool search --onlyvisible --name '^Corvelle$' | tail -1)
  eval "$(xdotool getwindowgeometry --shell "$win")"
  x=$((X + WIDTH / 2)); y=$((Y + ${ROW_TOP:-98} + $1 * ${ROW_STEP:-52}))
  xdotool mousemove "$x" "$y" click 1
}

# Clicks "Other profiles", the right half of the button row at the bottom.
click_others() {
  local win
  win=$(xdotool search --onlyvisible --name '^Corvelle$' | tail -1)
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool mousemove $((X + WIDTH * 3 / 4)) $((Y + HEIGHT - 40)) click 1
}

# The cost of routing: from the command that opens a link to the request of
# the page. The anchor is the browser's own hand-off: the profile app's engine
# run again with the profile's arguments and the link, as a second start of
# the browser does. Against it, Corvelle's light launcher (what its desktop
# entry runs); and xdg-open reaching Corvelle, against xdg-open reaching the
# browser directly (the default browser switched untimed before each).
bench() { # family label
  [ -n "${JOURNEY_BENCH:-}" ] || return 0
  local clone="$CLONES/$2 – Perso.app" engine args
  case $1 in
    firefox) engine="$clone/Contents/MacOS/firefox-esr" args="--profile '$SUPPORT/Firefox/Profiles/Perso'" ;;
    chromium) engine="$clone/Contents/MacOS/chromium-launcher" args="'--user-data-dir=$SUPPORT/Corvelle/UserData/chromium/Perso'" ;;
  esac
  local own="'$engine' $args"
  # What xdg-settings writes for the default browser, written at once (it takes seconds here).
  printf '#!/bin/sh\nprintf "[Default Applications]\\nx-scheme-handler/http=%%s\\nx-scheme-handler/https=%%s\\n" "$1" "$1" > "%s"\n' \
    "$HOME/.config/mimeapps.list" > "$ROOT/default-browser"
  chmod +x "$ROOT/default-browser"
  # xdg-open takes the first word of Exec as the program, so it gets a path without spaces.
  ln -sfn "$engine" "$ROOT/browser-itself"
  printf '[Desktop Entry]\nType=Application\nName=Browser itself\nExec=%s %s %%u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n' \
    "$ROOT/browser-itself" "$args" > "$HOME/.local/share/applications/browser-itself.desktop"
  python3 "$(dirname "$0")/../bench/link_overhead.py" "$PORT" "$REQUESTS" "${JOURNEY_BENCH}" \
    "browser=$own {url}" \
    "launcher:browser=$BUILD/corvelle-link {url}" \
    "xdg-browser=$ROOT/default-browser browser-itself.desktop ;; xdg-open {url}" \
    "xdg-corvelle:xdg-browser=$ROOT/default-browser corvelle.desktop ;; xdg-open {url}" \
    | tee -a "$OUT/bench.txt" >&2
}

journey() { # family label language
  local family=$1 label=$2 language=$3
  log "== $label ($language)"
  start_corvelle "$family" "$language"
  # The launcher script is written near the end of a profile app's build.
  wait_for 120 test -e "$CLONES/$label – Travail.app/Contents/MacOS/corvelle-launch" \
    || fail "profile apps of $label not prepared"
  sleep 3

  # One profile app running: the link goes straight there.
  "$BUILD/bin/open" -n -a "$CLONES/$label – Perso.app"
  sleep 6
  [ -n "${JOURNEY_PAUSE:-}" ] && { log "paused: HOME=$HOME"; sleep "$JOURNEY_PAUSE"; }
  local t0 t1
  t0=$(date +%s%N)
  xdg-open "http://127.0.0.1:$PORT/$family-$language-one"
  t1=$(date +%s%N)
  wait_for 30 requested "/$family-$language-one" || fail "$label: the link did not reach the running profile app"
  log "xdg-open returned after $(( (t1 - t0) / 1000000 )) ms; delivered: $(grep "^/$family-$language-one " "$REQUESTS")"
  delivered_to "$family" Perso "/$family-$language-one" || fail "$label: the link reached another profile"
  [ "$language" = "${LANGUAGES[0]}" ] && bench "$family" "$label"

  # Two running: the panel asks; a click on the second row delivers there.
  "$BUILD/bin/open" -n -a "$CLONES/$label – Travail.app"
  sleep 6
  xdg-open "http://127.0.0.1:$PORT/$family-$language-two"
  wait_for 10 sh -c "xdotool search --onlyvisible --name '^Corvelle$' >/dev/null" || fail "$label: no panel"
  sleep 1
  shot "panel-$family-$language"
  requested "/$family-$language-two" && fail "$label: delivered before the choice"
  click_others
  sleep 1
  shot "panel-$family-$language-others"
  # Another link while the panel shows, with the same open profiles: it
  # replaces the waiting one, in a fresh panel with the other profiles hidden.
  xdg-open "http://127.0.0.1:$PORT/$family-$language-again"
  sleep 3
  shot "panel-$family-$language-again"
  click_row 1
  wait_for 30 requested "/$family-$language-again" || fail "$label: the chosen profile app did not get the link"
  delivered_to "$family" Travail "/$family-$language-again" || fail "$label: the link reached another profile than the chosen one"
  requested "/$family-$language-two" && fail "$label: a replaced link was delivered"
  log "chosen Travail: $(grep "^/$family-$language-again " "$REQUESTS")"

  # Escape on the panel drops the link.
  xdg-open "http://127.0.0.1:$PORT/$family-$language-escaped"
  wait_for 10 sh -c "xdotool search --onlyvisible --name '^Corvelle$' >/dev/null" || fail "$label: no panel for the third link"
  sleep 1
  local win
  win=$(xdotool search --onlyvisible --name '^Corvelle$' | tail -1)
  xprop -id "$win" _NET_WM_DESKTOP | grep -q 4294967295 || fail "$label: the panel is not on every desktop"
  xdotool key Escape
  wait_for 10 sh -c "! xdotool search --onlyvisible --name '^Corvelle$' >/dev/null" || fail "$label: Escape did not close the panel"
  sleep 2
  requested "/$family-$language-escaped" && fail "$label: a cancelled link was delivered"
  log "Escape closed the panel; the link was dropped"
  stop_corvelle
  for pid in $(pgrep -f "$CLONES" 2>/dev/null); do kill "$pid" 2>/dev/null || true; done
  sleep 2
}

"$BUILD/corvelle" >> "$OUT/corvelle.log" 2>&1 &  # installs the desktop entry; ended below
FIRST=$!; sleep 2; kill "$FIRST" 2>/dev/null || true; wait "$FIRST" 2>/dev/null || true
xdg-settings set default-web-browser corvelle.desktop
[ "$(xdg-settings get default-web-browser)" = corvelle.desktop ] || fail "not the default browser"
log "default browser: $(xdg-settings get default-web-browser), $(grep '^Exec=' "$HOME/.local/share/applications/corvelle.desktop")"

# JOURNEY_FAMILIES="firefox chromium" by default; Firefox in every language asked.
for family in ${JOURNEY_FAMILIES:-firefox chromium}; do
  case $family in
    firefox) for language in "${LANGUAGES[@]}"; do journey firefox Firefox "$language"; done ;;
    chromium) journey chromium Chromium "${LANGUAGES[0]}" ;;
  esac
done
log "all delivered"
cat "$REQUESTS" >&2
