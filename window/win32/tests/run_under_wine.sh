#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows test program under Wine, with its own Xvfb and a throwaway
# Wine prefix, and passes on its exit status.
#   run_under_wine.sh PROGRAM.exe
set -euo pipefail
program=$1
work=$(mktemp -d)
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
trap 'WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true; kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
read -r -u "$fd" number
export DISPLAY=":$number" WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
"$wine" wineboot --init >/dev/null 2>&1 || true
"$wine" "$program"
