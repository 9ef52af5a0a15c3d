#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the screenshot of velkari.exe under Wine for the README: the
# end-to-end driver types the worked example, calculates and photographs the
# screen; openbox draws the title bar. Needs the windows build, openbox and
# imagemagick.
#   window/win32/screenshot.sh [OUTPUT.png]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
output=${1:-$root/docs/screenshot-windows.png}
build=$root/build/windows
bitmap=$(mktemp --suffix=.bmp)
trap 'rm -f "$bitmap"' EXIT
LC_ALL=tr_TR.UTF-8 VELKARI_WINE_SCREEN=1024x768x24 VELKARI_WINE_WM=openbox \
  "$root/cmake/wine-run" "$build/tests/win32/velkari_e2e.exe" \
  "$build/velkari.exe" "$root/tests/cases/worked_examples.tsv" --separator , \
  --screenshot "$bitmap" >/dev/null
convert "$bitmap" -crop 800x600+0+0 +repage "$output"
echo "wrote $output"
