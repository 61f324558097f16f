# What every journey shares: a throwaway world under the build folder (home,
# applications folder with the real Firefox and Chromium wrapped as bundles,
# a local web server that logs each request), Corvelle started and ended by
# pid, and the means of a person at a desktop: the window's layout read from
# the program's probe (e2e/hook/LayoutProbe.cpp) turned into xdotool clicks,
# keys and typing, and screenshots.
#
# A journey script sources this file, then calls `journey_begin NAME "$@"`
# with its two arguments BUILD_DIR OUT_DIR. It runs under a display and a
# private session bus (see e2e/CMakeLists.txt).

set -euo pipefail
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=../../scripts/lib/browser-bundles.sh
. "$E2E_DIR/../scripts/lib/browser-bundles.sh"

PIDS=()
JOURNEY=journey

log() { printf '[%s %s] %s\n' "$JOURNEY" "$(date +%T)" "$*" >&2; }
fail() {
  log "FAILED: $*"
  shot "failed" 2>/dev/null || true
  cp "$CORVELLE_E2E_LAYOUT" "$OUT/failed-layout.tsv" 2>/dev/null || true
  xwininfo -root -tree > "$OUT/failed-windows.txt" 2>&1 || true
  corvelle_alive 2>/dev/null || log "Corvelle is no longer running"
  exit 1
}

# wait_for SECONDS COMMAND…: true as soon as the command succeeds, false once
# SECONDS have passed (however long each try takes).
wait_for() {
  local deadline=$(( SECONDS + $1 )); shift
  while :; do
    "$@" && return 0
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# Every process of the world: those we started, and those they started in
# sessions of their own (profile apps and their browsers), which name the
# world's folder in their command line or run from it.
world_pids() {
  local pid exe
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    [ "$pid" = $$ ] && continue
    exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || continue
    if [[ $exe == "$ROOT"/* ]] || { tr '\0' '\n' < "/proc/$pid/cmdline"; } 2>/dev/null | grep -qF "$ROOT"; then
      echo "$pid"
    fi
  done
}

journey_end() {
  local pid
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in $(world_pids); do kill "$pid" 2>/dev/null || true; done
  sleep 1
  for pid in $(world_pids); do kill -9 "$pid" 2>/dev/null || true; done
  for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  # Profile apps of Chromium are full copies: the world is kept only when asked.
  [ -n "${JOURNEY_KEEP:-}" ] || rm -rf "$ROOT"
}

# journey_begin NAME BUILD_DIR OUT_DIR
journey_begin() {
  JOURNEY=$1
  BUILD=$(realpath "$2")
  OUT=$(realpath -m "$3")
  rm -f "$OUT"/*.png "$OUT"/*.log
  mkdir -p "$OUT" "$BUILD/e2e-worlds"
  ROOT=$(mktemp -d "$BUILD/e2e-worlds/$JOURNEY.XXXXXX")
  trap journey_end EXIT
  export HOME=$ROOT/home TMPDIR=$ROOT/tmp XDG_RUNTIME_DIR=$ROOT/run
  export CORVELLE_APPLICATIONS_DIR=$ROOT/Applications
  export CORVELLE_E2E_LAYOUT=$ROOT/layout.tsv
  unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME BROWSER MOZ_HEADLESS \
        XDG_CURRENT_DESKTOP DESKTOP_SESSION QT_QPA_PLATFORM QLR_CLONES_DIR || true
  mkdir -p "$HOME" "$TMPDIR" "$CORVELLE_APPLICATIONS_DIR"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  # Where the program keeps its things in this home.
  SUPPORT="$HOME/.local/share"
  DATA="$SUPPORT/Corvelle"
  SETTINGS="$HOME/.config/com.corvelle.app.plist"
  CLONES="$HOME/Applications/Corvelle"
  FIREFOX_PROFILES="$HOME/.config/mozilla/firefox"
  mkdir -p "$SUPPORT" "$FIREFOX_PROFILES"
  log "world: $ROOT; screenshots: $OUT"
}

with_firefox() { make_firefox_bundle "$BUILD" "$CORVELLE_APPLICATIONS_DIR" "$@"; }

# The bundle a label's profile apps are made from, when it is not <label>.app
# (see source_bundle in profile_apps.sh).
declare -A SOURCE_BUNDLES=()

# Firefox installed in a system root of the journey's own, standing for "/":
# usr/lib/firefox-esr holds a link to every entry of the real install folder,
# and var/lib/dpkg/status says which version of the package is installed.
# Corvelle makes its own applications folder from it, as on a desktop: it is
# no longer handed CORVELLE_APPLICATIONS_DIR (the journey's helpers still
# read the folder through that variable), and finds Debian's Firefox there
# as "Firefox ESR".
with_installed_firefox() { # VERSION
  local folder entry
  SYSTEM_ROOT=$ROOT/system
  folder=$SYSTEM_ROOT/usr/lib/firefox-esr
  mkdir -p "$folder"
  for entry in /usr/lib/firefox-esr/* /usr/lib/firefox-esr/.[!.]*; do
    [ -e "$entry" ] && ln -s "$entry" "$folder/"
  done
  set_installed_firefox_version "$1"
  export CORVELLE_SYSTEM_ROOT=$SYSTEM_ROOT
  export -n CORVELLE_APPLICATIONS_DIR
  CORVELLE_APPLICATIONS_DIR=$DATA/Applications
  SOURCE_BUNDLES[Firefox]="Firefox ESR"
}
set_installed_firefox_version() { # VERSION
  mkdir -p "$SYSTEM_ROOT/var/lib/dpkg"
  printf 'Package: firefox-esr\nStatus: install ok installed\nVersion: %s\n\n' "$1" > "$SYSTEM_ROOT/var/lib/dpkg/status.new"
  mv -f "$SYSTEM_ROOT/var/lib/dpkg/status.new" "$SYSTEM_ROOT/var/lib/dpkg/status"
}
installed_firefox_version() { dpkg-query -W -f '${Version}' firefox-esr; }
# An upgrade of the installed Firefox to VERSION: the package database names
# the new version, and the program is unpacked beside the old one and renamed
# over it, as dpkg does.
upgrade_installed_firefox() { # VERSION
  local program=$SYSTEM_ROOT/usr/lib/firefox-esr/firefox-esr
  set_installed_firefox_version "$1"
  ln -s /usr/lib/firefox-esr/firefox-esr "$program.dpkg-new"
  mv -T "$program.dpkg-new" "$program"
}
with_chromium() {
  local switches
  mapfile -t switches < <(chromium_trial_switches)
  make_chromium_bundle "$BUILD" "$CORVELLE_APPLICATIONS_DIR" "${switches[@]}"
}

# plist_get FILE KEY / plist_set FILE KEY VALUE (a JSON value, or a string)
plist_get() {
  /usr/bin/python3 - "$@" <<'PY'
import json, plistlib, sys
try:
    with open(sys.argv[1], 'rb') as f:
        value = plistlib.load(f).get(sys.argv[2])
except FileNotFoundError:
    value = None
print(value if isinstance(value, str) else json.dumps(value))
PY
}
plist_set() {
  /usr/bin/python3 - "$@" <<'PY'
import json, plistlib, sys, os
path, key, value = sys.argv[1:4]
try:
    value = json.loads(value)
except ValueError:
    pass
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

# A local web server that logs the path and user agent of every request to
# $REQUESTS; its port is $PORT.
start_web_server() {
  REQUESTS=$OUT/requests.log
  : > "$REQUESTS"
  PORT=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  /usr/bin/python3 "$E2E_DIR/lib/web_server.py" "$PORT" "$REQUESTS" &
  PIDS+=($!)
  wait_for 10 /usr/bin/python3 -c "import socket; socket.create_connection(('127.0.0.1', $PORT))" 2>/dev/null
}
requested() { grep -q "^$1 " "$REQUESTS"; }

# A Firefox profile folder that names itself in its user agent (so the server's
# log tells which profile asked) and skips the first-run pages.
quiet_firefox_profile() { # FOLDER NAME
  mkdir -p "$1"
  cat > "$1/user.js" <<JS
user_pref("general.useragent.override", "profile-$2");
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("app.update.enabled", false);
JS
}

# --- Corvelle -------------------------------------------------------------

start_corvelle() {
  rm -f "$CORVELLE_E2E_LAYOUT"
  "$BUILD/corvelle" >> "$OUT/corvelle.log" 2>&1 &
  CORVELLE=$!
  PIDS+=("$CORVELLE")
  # Ready for links once its channel listens.
  wait_for 30 compgen -G "$XDG_RUNTIME_DIR/corvelle-*.sock" >/dev/null || fail "Corvelle did not start within 30 s"
}
stop_corvelle() {
  kill "$CORVELLE" 2>/dev/null || true
  wait "$CORVELLE" 2>/dev/null || true
}
corvelle_alive() { kill -0 "$CORVELLE" 2>/dev/null; }

# --- The screen ------------------------------------------------------------

shot() { # NAME
  /usr/bin/import -window root "$OUT/$1.png"
  log "screenshot $OUT/$1.png"
}

# locate QUERY…: the centre "X Y" of the first visible element that matches
# every term (see e2e/lib/layout.py for the terms).
locate() { /usr/bin/python3 "$E2E_DIR/lib/layout.py" "$CORVELLE_E2E_LAYOUT" "$@"; }
present() { locate "$@" >/dev/null 2>&1; }
absent() { ! present "$@"; }
await() { # SECONDS QUERY…
  local seconds=$1; shift
  wait_for "$seconds" present "$@" || fail "not on screen after ${seconds} s: $*"
}
await_gone() {
  local seconds=$1; shift
  wait_for "$seconds" absent "$@" || fail "still on screen after ${seconds} s: $*"
}
click() { # QUERY…  (waits up to 10 s for the element)
  await 10 "$@"
  local xy; xy=$(locate "$@")
  log "click $* at $xy"
  # shellcheck disable=SC2086
  xdotool mousemove $xy sleep 0.2 click 1
  sleep 0.3
}
double_click() {
  await 10 "$@"
  local xy; xy=$(locate "$@")
  log "double click $* at $xy"
  # shellcheck disable=SC2086
  xdotool mousemove $xy sleep 0.2 click --repeat 2 --delay 80 1
  sleep 0.3
}
type_text() { xdotool type --delay 40 "$1"; sleep 0.2; }
press() { xdotool key --delay 80 "$@"; sleep 0.3; }
layout_dump() { cat "$CORVELLE_E2E_LAYOUT" >&2; }

# --- The tray ----------------------------------------------------------------

# A system tray on the virtual screen (XEmbed, top right), where Corvelle's
# icon docks as on a desktop's panel.
start_tray() {
  trayer --edge top --align right --widthtype request --height 32 --SetDockType true \
    --transparent false --tint 0x333333 >/dev/null 2>&1 &
  PIDS+=($!)
  TRAY=$!
  wait_for 10 sh -c "xdotool search --name '^panel$' >/dev/null" || fail "no tray on the screen"
}
# Clicks Corvelle's icon in the tray: its menu opens, and stays open with no
# row chosen by the click itself (the menu journals every row it triggers).
open_tray_menu() {
  local win x y journal=$DATA/journal-menu.txt triggered
  win=$(xdotool search --onlyvisible --name '^panel$' | head -1)
  eval "$(xdotool getwindowgeometry --shell "$win")"
  x=$((X + WIDTH / 2)); y=$((Y + HEIGHT / 2))
  triggered=$(grep -c 'déclenchée' "$journal" 2>/dev/null || true)
  xdotool mousemove "$x" "$y" sleep 0.2 click 1
  wait_for 10 present class=QMenu || true
  sleep 0.5
  [ "$(grep -c 'déclenchée' "$journal" 2>/dev/null || true)" = "$triggered" ] \
    || fail "the click on the tray icon chose a row: $(tail -1 "$journal")"
  present class=QMenu || fail "no tray menu open after the click on the tray icon"
}
