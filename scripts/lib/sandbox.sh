# The sandbox of `scripts/run.sh --sandbox`: a home folder under the build
# folder with an applications folder of its own (Firefox and Chromium wrapped
# as bundles) and one Firefox profile made by Firefox itself, so that a
# newcomer can create, colour, launch, rename and delete profiles without
# touching their own. Kept from one run to the next; remove build/sandbox to
# start afresh.

# shellcheck source=browser-bundles.sh
. "$(dirname "${BASH_SOURCE[0]}")/browser-bundles.sh"

# enter_sandbox BUILD_DIR: exports HOME and the rest, making what is missing.
enter_sandbox() {
  local build=$1 root=$1/sandbox
  export HOME=$root/home TMPDIR=$root/tmp
  export CORVELLE_APPLICATIONS_DIR=$root/Applications
  unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME BROWSER
  mkdir -p "$HOME" "$TMPDIR" "$CORVELLE_APPLICATIONS_DIR"

  # The bundles follow the installed browsers: an upgrade of firefox-esr gives
  # the sandbox's Firefox its new version, as it would on a real desktop.
  local info=$CORVELLE_APPLICATIONS_DIR/Firefox.app/Contents/Info.plist
  if [ ! -e "$info" ] || ! grep -q "<string>$(firefox_version)</string>" "$info"; then
    rm -rf "$CORVELLE_APPLICATIONS_DIR/Firefox.app"
    make_firefox_bundle "$build" "$CORVELLE_APPLICATIONS_DIR"
  fi
  info=$CORVELLE_APPLICATIONS_DIR/Chromium.app/Contents/Info.plist
  if [ -x /usr/lib/chromium/chromium ] && { [ ! -e "$info" ] || ! grep -q "<string>$(chromium_version)</string>" "$info"; }; then
    rm -rf "$CORVELLE_APPLICATIONS_DIR/Chromium.app"
    local switches
    mapfile -t switches < <(chromium_trial_switches)
    make_chromium_bundle "$build" "$CORVELLE_APPLICATIONS_DIR" "${switches[@]}"
  fi

  # Firefox keeps its profiles.ini in ~/.config/mozilla/firefox when there is
  # no ~/.mozilla, and Corvelle reads it there.
  local firefox=$HOME/.config/mozilla/firefox
  if [ ! -e "$firefox/profiles.ini" ]; then
    mkdir -p "$firefox"
    MOZ_HEADLESS=1 DBUS_SESSION_BUS_ADDRESS=disabled: timeout 60 \
      /usr/bin/firefox-esr -CreateProfile Sandbox >/dev/null 2>&1 || true
    grep -q '^Name=Sandbox$' "$firefox/profiles.ini" 2>/dev/null \
      || printf 'run.sh: Firefox did not create the sandbox profile; the list will start empty.\n' >&2
  fi
}
