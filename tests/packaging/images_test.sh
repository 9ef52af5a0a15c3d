#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The committed pictures and icons are what their SVG sources give:
# tools/render_images.sh renders a copy of the sources into an empty folder,
# and every file there must equal the committed one byte for byte. Skipped
# (77) where the rendering tools are other versions than the committed
# images come from.
#   images_test.sh SOURCE-DIR
set -euo pipefail
source=$(readlink -f "$1")
resources="$source/window/resources"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

wanted=$(sed -n 's/^rendered_with="\(.*\)"$/\1/p' "$source/tools/render_images.sh")
here="$(rsvg-convert --version | awk '{print $1, $3}'), $(convert -version | awk 'NR == 1 {print $2, $3}')"
if [ "$here" != "$wanted" ]; then
  echo "skipped: the tools here are $here; the committed images come from $wanted"
  exit 77
fi

mkdir "$work/out"
cp -r "$resources/src" "$work/out/src"
# The web page's home-screen icons go beside the resources, as
# window/web/icons does beside window/resources.
mkdir -p "$work/web/icons"
bash "$source/tools/render_images.sh" "$work/out"
failures=0
for file in icon-192.png icon-512.png; do
  if cmp -s "$source/window/web/icons/$file" "$work/web/icons/$file"; then
    echo "ok   web/icons/$file is what its source gives"
  else
    echo "FAIL web/icons/$file differs from what its source gives"
    failures=$((failures + 1))
  fi
done
rendered=$(cd "$work/out" && find . -type f ! -path './src/*' | sort)
committed=$(cd "$resources" && find . -type f ! -path './src/*' | sort)
if [ "$rendered" != "$committed" ]; then
  echo "FAIL the script renders other files than are committed:"
  diff <(echo "$committed") <(echo "$rendered") || true
  failures=$((failures + 1))
fi
for file in $committed; do
  if cmp -s "$resources/$file" "$work/out/$file"; then
    echo "ok   ${file#./} is what its source gives"
  else
    echo "FAIL ${file#./} differs from what its source gives ($(stat -c %s "$resources/$file") bytes committed, $(stat -c %s "$work/out/$file" 2>/dev/null || echo no) rendered)"
    failures=$((failures + 1))
  fi
done
echo "$failures failed"
[ "$failures" -eq 0 ]
