#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes a screenshot of the running program under its own Xvfb, with the
# worked example typed in and calculated, under Turkish regional settings.
# Needs xvfb, xdotool, imagemagick and the tr_TR.UTF-8 locale.
#   tools/screenshot.sh [PROGRAM] [OUTPUT.png]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/dev/velkari}
output=${2:-$root/docs/screenshot.png}
mkdir -p "$(dirname "$output")"

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
read -r -u "$fd" number
export DISPLAY=":$number"
trap 'kill "$app" "$server" 2>/dev/null || true' EXIT

# Turkish regional settings, as the guide that shows the picture teaches:
# "," as the decimal separator.
LC_ALL=tr_TR.UTF-8 "$program" 2>/dev/null &
app=$!
for _ in $(seq 100); do
  xwininfo -root -tree | grep -q '"Velkari Programı' && break
  sleep 0.1
done
sleep 0.5

# Field centres in pixels: the window has no frame without a window manager.
columns=(144 256 360 464)
counts=(30 20 35 25 8 4 5 10)
for i in "${!counts[@]}"; do
  row=$((i / 4)); column=${columns[$((i % 4))]}
  xdotool mousemove "$column" $((105 + 24 * row)) click 1 type "${counts[$i]}"
done
xdotool mousemove 160 252 click 1
sleep 0.5
import -window root -crop 800x600+0+0 +repage "$output"
echo "wrote $output"
