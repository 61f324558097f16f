#!/usr/bin/env bash
# Corvelle in a Wayland session: a headless sway (which refuses to run as
# root, so the journey runs as an unprivileged user, made when missing) with
# no X server at all, the program unpacked from the Debian package:
#   - its window comes up natively (xdg-shell) with the app id of its desktop
#     entry, and its tray icon registers with swaybar's StatusNotifier host;
#   - a Firefox and a Chromium profile app each show with the app id of their
#     own desktop entry;
#   - a link sent with xdg-open reaches the running Firefox profile app, and
#     the journey records which window the compositor focused then.
# Screenshots (grim) and the window tree (swaymsg -t get_tree) are left in OUT.
# Exit status 77 (skipped) where no unprivileged user can be had.
#
#   wayland_journey.sh BUILD_DIR OUT_DIR
set -euo pipefail
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
BUILD=$(realpath "$1")
OUT=$(realpath -m "$2")
USER_NAME=${CORVELLE_TEST_USER:-ctester}

for tool in sway swaymsg grim; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed (scripts/install-deps.sh)"; exit 77; }
done

if [ -z "${WAYLAND_JOURNEY_WORLD:-}" ]; then
  mkdir -p "$OUT"
  rm -f "$OUT"/*.png "$OUT"/*.log "$OUT"/*.json
  world=$(mktemp -d "${TMPDIR:-/tmp}/corvelle-wayland.XXXXXX")
  trap 'rm -rf "$world"' EXIT
  # The program as a person installs it: from the package.
  . "$E2E_DIR/lib/package.sh"
  unpack_package "$BUILD" "$world" >/dev/null
  rm -rf "$world/cpack"
  env=(PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 WAYLAND_JOURNEY_WORLD="$world")
  if [ "$(id -u)" -ne 0 ]; then
    env -i "${env[@]}" dbus-run-session -- bash "$0" "$BUILD" "$OUT"
    exit
  fi
  if ! id -u "$USER_NAME" >/dev/null 2>&1; then
    useradd --create-home --shell /bin/bash "$USER_NAME" 2>/dev/null \
      || { echo "SKIPPED: sway does not run as root and no unprivileged user could be made"; exit 77; }
  fi
  chmod 755 "$world"
  chown -R "$USER_NAME:" "$world" "$OUT"
  runuser -u "$USER_NAME" -- env -i "${env[@]}" dbus-run-session -- bash "$0" "$BUILD" "$OUT"
  exit
fi

# --- From here on: the unprivileged user, on a session bus of its own. -----
. "$E2E_DIR/lib/journey.sh"
. "$E2E_DIR/lib/profile_apps.sh"
. "$E2E_DIR/lib/package.sh"
JOURNEY=wayland
ROOT=$WAYLAND_JOURNEY_WORLD
INSTALL=$ROOT/unpacked
PROGRAM=$INSTALL/usr/bin/corvelle
PRIVATE=$INSTALL/usr/libexec/corvelle
trap journey_end EXIT
JOURNEY_KEEP=1 # the caller removes the world (as its owner)

package_home "$ROOT"

# A headless sway with a bar (whose tray is a StatusNotifier host), and no
# X server: whatever shows, shows natively.
mkdir -p "$HOME/.config/sway"
cat > "$HOME/.config/sway/config" <<'CONF'
output HEADLESS-1 resolution 1600x1000 position 0 0
xwayland disable
focus_on_window_activation focus
bar {
  position top
  status_command while :; do echo corvelle-wayland-journey; sleep 60; done
  tray_output *
}
CONF
WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  sway -c "$HOME/.config/sway/config" > "$OUT/sway.log" 2>&1 &
PIDS+=($!)
wait_for 20 compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" >/dev/null || fail "sway did not start (see $OUT/sway.log)"
SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock | head -1)
WAYLAND_DISPLAY=$(basename "$(ls "$XDG_RUNTIME_DIR"/wayland-[0-9] | head -1)")
export SWAYSOCK WAYLAND_DISPLAY QT_QPA_PLATFORM=wayland MOZ_ENABLE_WAYLAND=1
unset DISPLAY
log "sway on $WAYLAND_DISPLAY"
shot() { grim "$OUT/$1.png"; log "screenshot $OUT/$1.png"; }

# The windows: "app_id shell focused" per line.
windows() {
  swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
def walk(n):
    if n.get("app_id") is not None or n.get("window") is not None:
        print(n.get("app_id"), n.get("shell"), n.get("focused"))
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))'
}
has_window() { windows | grep -q "^$1 xdg_shell "; } # app_id
entry_id() { # label profile: the file name (less .desktop) of the profile app's entry
  basename "$(grep -l "^X-Corvelle-Bundle=$(clone_path "$1" "$2")\$" "$ENTRIES"/corvelle-*.desktop)" .desktop
}

make_firefox_bundle "$PRIVATE" "$CORVELLE_APPLICATIONS_DIR"
mapfile -t switches < <(chromium_trial_switches)
make_chromium_bundle "$PRIVATE" "$CORVELLE_APPLICATIONS_DIR" "${switches[@]}" --no-sandbox --ozone-platform=wayland
start_web_server
mkdir -p "$FIREFOX_PROFILES" "$DATA/UserData/chromium/Perso"
printf '[General]\nStartWithLastProfile=1\nVersion=2\n\n[Profile0]\nName=Perso\nIsRelative=1\nPath=Profiles/Perso\n\n' \
  > "$FIREFOX_PROFILES/profiles.ini"
quiet_firefox_profile "$FIREFOX_PROFILES/Profiles/Perso" Perso
plist_set "$SETTINGS" profileColors '{"Perso": "#34C759", "chromium/Perso": "#FF9500"}'
plist_set "$SETTINGS" language en
plist_set "$SETTINGS" defaultLinkFamily firefox
plist_set "$SETTINGS" defaultLinkProfile Perso

start_installed() {
  "$PROGRAM" >> "$OUT/corvelle.log" 2>&1 &
  CORVELLE=$!
  PIDS+=("$CORVELLE")
  wait_for 30 compgen -G "$XDG_RUNTIME_DIR/corvelle-*.sock" >/dev/null || fail "Corvelle did not start within 30 s"
}

# Each family's profile apps are prepared while it is the selected one.
plist_set "$SETTINGS" lastFamily chromium
start_installed
await_profile_app Chromium Perso 120
stop_corvelle
plist_set "$SETTINGS" lastFamily firefox
start_installed
await_profile_app Firefox Perso 120

# 1. Corvelle's own window, native, with its entry's app id; its tray icon.
wait_for 20 has_window com.corvelle.app || { windows >&2; fail "no native window with the app id com.corvelle.app"; }
sleep 1
shot 1-corvelle-window
items=$(gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
  --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems 2>&1 || true)
log "StatusNotifier items: $items"
[[ $items == *"/StatusNotifierItem"* ]] || fail "the tray icon did not register with swaybar's host: $items"

# 2. The profile apps, each with its own entry's app id.
FIREFOX_ID=$(entry_id Firefox Perso)
CHROMIUM_ID=$(entry_id Chromium Perso)
"$PRIVATE/bin/open" -n -a "$(clone_path Firefox Perso)"
wait_for 60 has_window "$FIREFOX_ID" || { windows >&2; fail "no native Firefox window with the app id $FIREFOX_ID"; }
"$PRIVATE/bin/open" -n -a "$(clone_path Chromium Perso)"
wait_for 60 has_window "$CHROMIUM_ID" || { windows >&2; fail "no native Chromium window with the app id $CHROMIUM_ID"; }
sleep 3
shot 2-profile-apps
swaymsg -t get_tree > "$OUT/tree-profile-apps.json"
log "windows: $(windows | tr '\n' '|')"

# 3. A link through the desktop's default browser reaches the Firefox profile.
xdg-settings set default-web-browser com.corvelle.app.desktop
swaymsg "[app_id=\"$CHROMIUM_ID\"] focus" >/dev/null
xdg-open "http://127.0.0.1:$PORT/wayland-link"
wait_for 30 grep -q "^/wayland-link profile-Perso\$" "$REQUESTS" || fail "the link did not reach Firefox's Perso"
sleep 2
shot 3-after-link
# No activation token goes with the link: the compositor leaves the focus
# where it was (recorded, not asserted).
log "link delivered to Firefox Perso; focused before: $CHROMIUM_ID, after: $(windows | awk '$3 == "True" {print $1}')"
log "passed" # the world's processes are ended on exit
