#!/usr/bin/env bash
# Draws the family badges shown in the corner of profile-app icons:
# badge-<family id>.png, 512 × 512, a disc in the family's colour with a white
# ring and a white monogram. Run again after changing the table; the PNGs are
# committed so the build needs no ImageMagick.
set -euo pipefail
cd "$(dirname "$0")"
convert=/usr/bin/convert
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

# id colour monogram
while read -r id colour text; do
  [ -n "$id" ] || continue
  case ${#text} in 1) size=250 ;; 2) size=200 ;; *) size=150 ;; esac
  "$convert" -size 512x512 xc:none \
    -fill "$colour" -stroke white -strokewidth 22 -draw "circle 256,256 256,30" \
    -stroke none -fill white -font "$font" -pointsize "$size" -gravity center -annotate +0+8 "$text" \
    -define png:exclude-chunks=date,time "badge-$id.png"
done <<'TABLE'
firefox     #FF7139 Fx
thunderbird #0A84FF Tb
librewolf   #00ACFF Lw
waterfox    #2F6FDE Wf
floorp      #0C6CFF Fl
zen         #F76F53 Z
mullvad     #44AD4D M
palemoon    #1D4D8C Pm
basilisk    #3A8F3A Bk
seamonkey   #2E6DB4 Sm
chrome      #4285F4 Ch
brave       #FB542B Br
edge        #0C8CE9 E
opera       #FF1B2D O
vivaldi     #EF3939 V
chromium    #1A73E8 Cr
arc         #FC5D60 A
claude      #D97757 Cl
vscode      #007ACC VS
cursor      #1E1E1E Cu
notion      #2F2F2F N
slack       #4A154B S
discord     #5865F2 D
signal      #3A76F0 Si
obsidian    #7C3AED Ob
figma       #A259FF F
TABLE
