#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package twice from one source, in two folders of
# different names and depths, the way a user builds it (`./dev.sh package`,
# SOURCE_DATE_EPOCH unset), and fails unless the two are byte for byte the
# same. In a git checkout the source is the last commit, cloned twice;
# elsewhere it is the source folder, copied twice.
#   reproducible_test.sh SOURCE-DIR
set -euo pipefail
source_dir=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copies=("$work/a/velkari" "$work/second/build/place/velkari-1.0.0")

for copy in "${copies[@]}"; do
  mkdir -p "$(dirname "$copy")"
  if [ "$(git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null)" = "$source_dir" ]; then
    git clone --quiet --no-hardlinks "$source_dir" "$copy"
  else
    mkdir "$copy"
    tar -C "$source_dir" --exclude=./build --exclude=__pycache__ -cf - . | tar -C "$copy" -xf -
  fi
  (cd "$copy" && env -u SOURCE_DATE_EPOCH bash dev.sh package >"$copy.log" 2>&1) || {
    cat "$copy.log"; echo "FAIL ./dev.sh package in $copy"; exit 1; }
done

debs=()
for copy in "${copies[@]}"; do debs+=("$(ls "$copy"/build/package/velkari_*.deb)"); done
echo "built: ${debs[*]}"
if cmp "${debs[0]}" "${debs[1]}"; then
  echo "ok   the two packages are byte for byte the same"
  exit 0
fi
echo "FAIL the two packages differ"
# Where they differ: the members' listings (times, sizes) and the control data.
for part in -c -I; do
  diff <(dpkg-deb "$part" "${debs[0]}") <(dpkg-deb "$part" "${debs[1]}") || true
done
exit 1
