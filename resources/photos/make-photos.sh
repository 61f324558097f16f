#!/usr/bin/env bash
# Paints the icon picker's twelve built-in photographs (small rendered scenes,
# our own work) and writes them as Base64 JPEG text into
# src/ui/AvatarPhotoLibraryData.cpp, which is committed so the build needs
# nothing of this. Pass a folder to also keep the JPEG files for looking at.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2046
c++ -std=c++20 -O1 -fPIC make_photos.cpp -o "$work/make_photos" $(pkg-config --cflags --libs Qt6Gui)
"$work/make_photos" ../../src/ui/AvatarPhotoLibraryData.cpp "$@"
