#!/usr/bin/env bash
# Builds the Debian package build/corvelle_<version>_<arch>.deb from the build
# tree (configured and built first when needed; an existing build is reused),
# then checks it with lintian, desktop-file-validate and appstreamcli.
#   scripts/package.sh              install it with: sudo apt install ./build/corvelle_*.deb
#   scripts/package.sh --no-checks  the package only (the package test uses it)
set -euo pipefail
cd "$(dirname "$0")/.."
checks=1
[ "${1:-}" != --no-checks ] || checks=0

if [ "$checks" = 1 ]; then scripts/install-deps.sh; fi
[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVELLE_BUILD_TESTS=ON >/dev/null
cmake -S . -B build >/dev/null
# Only what the package holds: the tests are not built for it.
cmake --build build --parallel "$(nproc)" --target corvelle corvelle-docs

rm -rf build/package
(cd build && cpack -G DEB -C RelWithDebInfo >/dev/null)
deb=$(ls build/package/corvelle_*.deb)
mv -f "$deb" build/
deb=build/$(basename "$deb")
echo "$deb"

if [ "$checks" = 1 ]; then
  echo "== lintian"
  lintian --fail-on error "$deb" || exit 1
  unpacked=$(mktemp -d)
  trap 'rm -rf "$unpacked"' EXIT
  dpkg-deb -x "$deb" "$unpacked"
  echo "== desktop-file-validate"
  desktop-file-validate "$unpacked/usr/share/applications/com.corvelle.app.desktop"
  echo "== appstreamcli validate --no-net"
  appstreamcli validate --no-net "$unpacked/usr/share/metainfo/com.corvelle.app.metainfo.xml"
fi
