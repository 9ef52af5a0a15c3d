#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the window's pictures and the icon from their SVG sources. The
# rendered files are committed, so building needs none of these tools; run
# this after changing a source (./dev.sh images installs librsvg2-bin and
# imagemagick, then runs it). On an unchanged tree it changes no file: every
# output is a function of its source and of the two tools' versions, which
# are named below; the images test renders into a copy and compares.
#   tools/render_images.sh [RESOURCES-DIR]   (default window/resources; its src/ is read)
set -euo pipefail
cd "${1:-$(dirname "$0")/../window/resources}"

# The committed images come from these versions (Debian 12's); another
# version may draw a few pixels differently, so the images test compares
# only under these.
rendered_with="rsvg-convert 2.54.7, ImageMagick 6.9.11-60"
tools_here() {
  echo "$(rsvg-convert --version | awk '{print $1, $3}'), $(convert -version | awk 'NR == 1 {print $2, $3}')"
}
if [ "$(tools_here)" != "$rendered_with" ]; then
  echo "note: rendering with $(tools_here); the committed images come from $rendered_with" >&2
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

rsvg-convert -w 210 -h 81 src/cap.svg -o "$tmp/cap.png"
convert "$tmp/cap.png" -strip -colors 32 cap.gif

rsvg-convert -w 250 -h 250 src/stopwatch.svg -o "$tmp/stopwatch.png"
convert "$tmp/stopwatch.png" -strip -quality 90 stopwatch.jpg

rsvg-convert -w 32 -h 32 src/velkari.svg -o "$tmp/velkari32.png"
convert "$tmp/velkari32.png" -strip -dither None -colors 16 PNG8:velkari.png
convert velkari.png -colors 16 velkari.ico
# The program file's icon: each size Windows asks for, drawn at that size,
# the small ones as 32-bit bitmaps and 256 px as PNG, as Windows stores it
# (ImageMagick would write a 270 KB bitmap), so the entry is added here.
sizes=(16 20 24 32 48 64)
for size in "${sizes[@]}" 256; do
  rsvg-convert -w "$size" -h "$size" src/velkari.svg -o "$tmp/velkari$size.png"
done
convert $(printf "$tmp/velkari%s.png " "${sizes[@]}") -strip "$tmp/small.ico"
convert "$tmp/velkari256.png" -strip "$tmp/large.png"
python3 - "$tmp/small.ico" "$tmp/large.png" velkari_program.ico <<'PY'
import struct, sys
ico, png = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read()
count = struct.unpack_from("<H", ico, 4)[0]
entries = [list(struct.unpack_from("<BBBBHHII", ico, 6 + 16 * i)) for i in range(count)]
for entry in entries:
    entry[7] += 16  # every image moves down by one more directory entry
entries.append([0, 0, 0, 0, 1, 32, len(png), len(ico) + 16])  # 0 means 256
with open(sys.argv[3], "wb") as out:
    out.write(struct.pack("<HHH", 0, 1, count + 1))
    for entry in entries:
        out.write(struct.pack("<BBBBHHII", *entry))
    out.write(ico[6 + 16 * count:])
    out.write(png)
PY
cp src/velkari.svg velkari.svg
# The web page's icons, for a phone's home screen.
for size in 192 512; do
  rsvg-convert -w "$size" -h "$size" src/velkari.svg -o "$tmp/icon-$size.png"
  convert "$tmp/icon-$size.png" -strip -colors 64 "PNG8:../web/icons/icon-$size.png"
done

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
