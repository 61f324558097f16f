#!/usr/bin/env bash
# Paints the icon picker's twelve built-in photographs (small rendered scenes,
# our own work) as JPEG files beside this script (photos/<key>.jpg), which are
# committed and carried by the program as resources, so the build needs
# nothing of this.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2046
c++ -std=c++20 -O1 -fPIC make_photos.cpp -o "$work/make_photos" $(pkg-config --cflags --libs Qt6Gui)
"$work/make_photos" .
