# Debian's firefox-esr and chromium wrapped as application bundles, the way
# the tests wrap them: Contents/Info.plist with the real version, Contents/MacOS
# holding a link to every entry of the browser's folder except the main binary,
# which is a hard link (or a copy) so that the running process's executable lies
# inside the bundle, and Contents/Resources/<icon>.icns.
#
# Sourced by scripts/run.sh and the journeys under e2e/. Needs /usr/bin/python3 and the
# iconutil stand-in of a build (BUILD_DIR/bin/iconutil).

# write_info_plist FILE EXECUTABLE IDENTIFIER NAME VERSION ICON
write_info_plist() {
  /usr/bin/python3 - "$@" <<'PY'
import plistlib, sys
path, exe, ident, name, version, icon = sys.argv[1:7]
with open(path, 'wb') as f:
    plistlib.dump({'CFBundleExecutable': exe, 'CFBundleIdentifier': ident, 'CFBundleName': name,
                   'CFBundleIconFile': icon, 'CFBundleShortVersionString': version,
                   'CFBundleVersion': version, 'CFBundlePackageType': 'APPL'}, f)
PY
}

# make_icns BUILD_DIR OUTPUT PNG… (each PNG named by its pixel size: …16.png, …/16x16/…)
make_icns() {
  local build=$1 output=$2 set size png
  shift 2
  set=$(mktemp -d)/icon.iconset
  mkdir -p "$set"
  for png in "$@"; do
    size=$(/usr/bin/python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(struct.unpack(">I", d[16:20])[0])' "$png")
    cp "$png" "$set/icon_${size}x${size}.png"
  done
  "$build/bin/iconutil" --convert icns --output "$output" "$set" >/dev/null
  rm -rf "$(dirname "$set")"
}

# fill_bundle BUNDLE SOURCE_FOLDER MAIN_BINARY
fill_bundle() {
  local bundle=$1 source=$2 main=$3 entry
  mkdir -p "$bundle/Contents/MacOS" "$bundle/Contents/Resources"
  for entry in "$source"/* "$source"/.[!.]*; do
    [ -e "$entry" ] || continue
    if [ "$(basename "$entry")" = "$main" ]; then
      ln "$entry" "$bundle/Contents/MacOS/$main" 2>/dev/null || cp -p "$entry" "$bundle/Contents/MacOS/$main"
    else
      ln -s "$entry" "$bundle/Contents/MacOS/$(basename "$entry")"
    fi
  done
}

firefox_version() { sed -n 's/^Version=//p' /usr/lib/firefox-esr/application.ini | head -1; }
chromium_version() { /usr/lib/chromium/chromium --version 2>/dev/null | awk '{print $2}'; }

# make_firefox_bundle BUILD_DIR APPLICATIONS [VERSION]
make_firefox_bundle() {
  local bundle="$2/Firefox.app" version=${3:-$(firefox_version)}
  fill_bundle "$bundle" /usr/lib/firefox-esr firefox-esr
  write_info_plist "$bundle/Contents/Info.plist" firefox-esr org.mozilla.firefox Firefox "$version" firefox.icns
  make_icns "$1" "$bundle/Contents/Resources/firefox.icns" /usr/lib/firefox-esr/browser/chrome/icons/default/default{16,32,64,128}.png
}

# make_chromium_bundle BUILD_DIR APPLICATIONS [SWITCH…]
# Chromium reads its switches only from its command line: they are baked into
# a small script that is the bundle's declared executable and execs the real
# binary (same pid, executable inside the bundle).
make_chromium_bundle() {
  local build=$1 bundle="$2/Chromium.app" png pngs=()
  shift 2
  fill_bundle "$bundle" /usr/lib/chromium chromium
  {
    printf '#!/bin/sh\nexec "$(dirname "$0")/chromium"'
    [ $# -eq 0 ] || printf ' %q' "$@"
    printf ' "$@"\n'
  } > "$bundle/Contents/MacOS/chromium-launcher"
  chmod 755 "$bundle/Contents/MacOS/chromium-launcher"
  write_info_plist "$bundle/Contents/Info.plist" chromium-launcher org.chromium.Chromium Chromium "$(chromium_version)" app.icns
  for png in /usr/share/icons/hicolor/{16x16,32x32,128x128,256x256}/apps/chromium.png; do
    [ -e "$png" ] && pngs+=("$png")
  done
  make_icns "$build" "$bundle/Contents/Resources/app.icns" "${pngs[@]}"
}

# The switches Chromium needs where it runs for a trial: --no-sandbox as root.
chromium_trial_switches() {
  local switches=(--no-first-run --disable-background-networking --disable-component-update --disable-sync --password-store=basic)
  [ "$(id -u)" -eq 0 ] && switches=(--no-sandbox "${switches[@]}")
  printf '%s\n' "${switches[@]}"
}
