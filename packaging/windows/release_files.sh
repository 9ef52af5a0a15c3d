#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a Windows release publishes beside the zip and the installer: the
# source of the commit they were built from (the GPL asks that it go with a
# binary) and SHA256SUMS, which a user checks a download against
# (`certutil -hashfile FILE SHA256` or `Get-FileHash FILE`).
#   release_files.sh BUILD-DIR
# Run from the source folder, after the build; writes into BUILD-DIR/dist.
set -euo pipefail
build_dir=$1
dist=$build_dir/dist
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
zip=velkari-$version-windows-x64.zip
setup=velkari-$version-setup.exe
source=velkari-$version-source.tar.gz
published=("$zip")
[ -f "$dist/$setup" ] && published+=("$setup")

if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$PWD" ]; then
  [ -z "$(git status --porcelain --untracked-files=no)" ] ||
    echo "release_files.sh: the source archive is the last commit; uncommitted changes are not in it" >&2
  # The entries carry the commit's time, so one commit gives one archive.
  git archive --format=tar.gz --prefix="velkari-$version/" -o "$dist/$source" HEAD
  published+=("$source")
else
  echo "release_files.sh: not a git checkout: no source archive" >&2
fi
(cd "$dist" && sha256sum "${published[@]}" >SHA256SUMS)
