#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows release twice from the last commit, cloned into two
# folders of different names and depths, the way a user builds it
# (`./dev.sh windows`, SOURCE_DATE_EPOCH unset), and fails unless the
# program file, the zip, the installer, the source archive and SHA256SUMS
# are byte for byte the same.
#   reproducible_test.sh SOURCE-DIR
set -euo pipefail
source_dir=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copies=("$work/a/velkari" "$work/second/build/place/velkari-1.0.0")

for copy in "${copies[@]}"; do
  mkdir -p "$(dirname "$copy")"
  git clone --quiet --no-hardlinks "$source_dir" "$copy"
  (cd "$copy" && env -u SOURCE_DATE_EPOCH bash dev.sh windows >"$copy.log" 2>&1) || {
    tail -n 40 "$copy.log"; echo "FAIL ./dev.sh windows in $copy"; exit 1; }
done

failures=0
for file in velkari-1.0.0-windows-x64/velkari.exe velkari-1.0.0-windows-x64.zip \
  velkari-1.0.0-setup.exe velkari-1.0.0-source.tar.gz SHA256SUMS; do
  first=${copies[0]}/build/windows/dist/$file second=${copies[1]}/build/windows/dist/$file
  if [ ! -f "$first" ] || [ ! -f "$second" ]; then
    echo "FAIL $file was not built in both folders"
    failures=$((failures + 1))
  elif cmp "$first" "$second"; then
    echo "ok   $file is byte for byte the same ($(sha256sum <"$first" | cut -c1-16)…)"
  else
    echo "FAIL $file differs"
    failures=$((failures + 1))
  fi
done
[ "$failures" = 0 ]
