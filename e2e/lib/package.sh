# The program as a person installs it, for the journeys that run the package.

# unpack_package BUILD_DIR FOLDER: makes the Debian package from the build tree
# (in a staging folder of its own, so that it never meets a run of
# scripts/package.sh) unless CORVELLE_TEST_PACKAGE names one already made, and
# unpacks it into FOLDER/unpacked. Prints the package's path.
unpack_package() {
  local build=$1 folder=$2 deb=${CORVELLE_TEST_PACKAGE:-}
  if [ -z "$deb" ]; then
    (cd "$build" && cpack -G DEB -B "$folder/cpack" >/dev/null) || return 1
    deb=$(ls "$folder"/cpack/corvelle_*.deb) || return 1
  fi
  dpkg-deb -x "$deb" "$folder/unpacked" || return 1
  echo "$deb"
}

# package_home ROOT: a throwaway home under ROOT, and the places the program
# keeps its things there.
package_home() {
  export HOME=$1/home TMPDIR=$1/tmp XDG_RUNTIME_DIR=$1/run
  export CORVELLE_APPLICATIONS_DIR=$1/Applications
  mkdir -p "$HOME" "$TMPDIR" "$CORVELLE_APPLICATIONS_DIR"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  DATA=$HOME/.local/share/Corvelle
  SETTINGS=$HOME/.config/com.corvelle.app.plist
  CLONES=$HOME/Applications/Corvelle
  ENTRIES=$HOME/.local/share/applications
  FIREFOX_PROFILES=$HOME/.config/mozilla/firefox
}
