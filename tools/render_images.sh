#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the window's pictures and the icon from their SVG sources. The
# rendered files are committed, so building needs none of these tools; run
# this after changing a source. Needs librsvg2-bin and imagemagick.
set -euo pipefail
cd "$(dirname "$0")/../window/resources"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

rsvg-convert -w 210 -h 81 src/cap.svg -o "$tmp/cap.png"
convert "$tmp/cap.png" -strip -colors 32 cap.gif

rsvg-convert -w 250 -h 250 src/stopwatch.svg -o "$tmp/stopwatch.png"
convert "$tmp/stopwatch.png" -strip -quality 90 stopwatch.jpg

rsvg-convert -w 32 -h 32 src/velkari.svg -o "$tmp/velkari32.png"
convert "$tmp/velkari32.png" -strip -dither None -colors 16 PNG8:velkari.png
convert velkari.png -colors 16 velkari.ico
# The program file's icon: each size Windows asks for, drawn at that size
# (256 px stored as PNG).
sizes=(16 20 24 32 48 64 256)
for size in "${sizes[@]}"; do
  rsvg-convert -w "$size" -h "$size" src/velkari.svg -o "$tmp/velkari$size.png"
done
convert $(printf "$tmp/velkari%s.png " "${sizes[@]}") -strip velkari_program.ico
cp src/velkari.svg velkari.svg

# The installer's picture beside its finish page, shown unscaled beside a
# strip of 109 x 193 dialog units: 164x314 px at 96 dpi (NSIS's own size),
# then about 1.25, 1.5 and 2 times that, each a little taller where the
# dialog font's height may round up (Tahoma 8 pt: 20 px at 144 dpi gives
# 483 px), so the strip is filled and only ever a few pixels are cut off.
# 24-bit BMP, as NSIS loads it.
for size in 96:164x314 120:205x393 144:246x483 192:328x628; do
  dpi=${size%%:*} width=${size#*:} height=${size#*x}
  width=${width%x*}
  rsvg-convert -w "$width" -h "$height" src/installer.svg -o "$tmp/installer.png"
  convert "$tmp/installer.png" -background white -alpha remove -alpha off -type TrueColor BMP3:installer-$dpi.bmp
done

# The two pictures as the Windows program holds them, decoded once here so
# that it draws them without a decoder: an 8-byte header (width, height, each
# 32-bit little-endian), then the pixels top-down, 8-bit blue, green, red and
# alpha (not premultiplied).
le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))\\x00\\x00"; }
for picture in cap.gif stopwatch.jpg; do
  read -r width height < <(identify -format '%w %h\n' "$picture[0]")
  { le32 "$width"; le32 "$height"; convert "$picture[0]" -depth 8 BGRA:-; } >"${picture%.*}.bgra"
done
