#!/usr/bin/env bash
# Installs the Debian 12 packages Corvelle needs to build, run and test.
# Idempotent: packages already present are left alone.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-l10n-tools libqt6svg6 qt6-image-formats-plugins
  libplist-dev libplist-utils libxcb1-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth dbus dbus-x11 x11-utils xdotool trayer
  fonts-noto-color-emoji fonts-dejavu-core fonts-quicksand
  icnsutils imagemagick procps python3 libglib2.0-bin xdg-utils desktop-file-utils trash-cli
  acl passwd util-linux
  firefox-esr chromium
  dpkg-dev lintian appstream sway grim qt6-wayland
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
