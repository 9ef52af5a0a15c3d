#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs inside a bare Debian root (tools/debian13.sh): installs the package as
# a user would, with apt and its recommendations, checks what it put in
# place, and opens the installed program's window on an Xvfb of its own.
#   debian13_user_check.sh DEB
set -euo pipefail
deb=$1
failures=0
check() {
  if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; failures=$((failures + 1)); fi
}
apt_get() {
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -o Dpkg::Use-Pty=0 -q "$@"
}

apt_get update >/tmp/apt.log 2>&1 || { cat /tmp/apt.log; exit 1; }
# The package with what apt installs by default (recommendations too)...
apt_get install -y "$deb" >/tmp/apt.log 2>&1 || { cat /tmp/apt.log; exit 1; }
# ...and, apart from it, only what the check needs.
apt_get install -y --no-install-recommends xvfb xauth x11-utils >/tmp/apt.log 2>&1 ||
  { cat /tmp/apt.log; exit 1; }
echo "installed: $(dpkg-query -W -f='${Package} ${Version}' velkari)," \
  "Qt $(dpkg-query -W -f='${Version}\n' 'libqt6core6*' | grep . | head -n 1)," \
  "font from $(dpkg-query -S /usr/share/fonts/truetype/liberation*/LiberationSans-Regular.ttf | cut -d: -f1)"

check "the package is installed" \
  '[ "$(dpkg-query -W -f="\${Status}" velkari)" = "install ok installed" ]'
check "its font is installed" \
  'ls /usr/share/fonts/truetype/liberation*/LiberationSans-Regular.ttf >/dev/null'
check "its Turkish manual page is installed" '[ -f /usr/share/man/tr/man1/velkari.1.gz ]'
check "its desktop entry is installed" '[ -f /usr/share/applications/org.velkari.velkari.desktop ]'

work=$(mktemp -d)
children=()
cleanup() {
  local pid
  for pid in "${children[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${children[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# An X server of its own; it writes its display number when it is ready.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
children+=($!)
display=
read -r -t 30 -u "$display_fd" display || true
check "Xvfb starts within 30 s" '[ -n "$display" ]'
[ -n "$display" ] || { cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$display

# The program as the desktop entry starts it.
velkari >"$work/velkari.log" 2>&1 &
program=$!
children+=("$program")
# The id of the program's window once it is viewable, else nothing.
shown_window() {
  local id
  id=$(xwininfo -root -tree 2>/dev/null | awk '/"Velkari Program/ {print $1; exit}')
  [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id"
  true
}
window=
for _ in $(seq 1 120); do
  window=$(shown_window)
  [ -n "$window" ] && break
  kill -0 "$program" 2>/dev/null || break
  sleep 0.5
done
check "its window is shown within 60 s" '[ -n "$window" ]'
if [ -n "$window" ]; then
  geometry=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
  echo "     window $window, $geometry"
  # Without a window manager a maximised window covers the screen.
  check "it covers the screen" '[ "$geometry" = 1280x1024 ]'
fi
check "the program is still running" 'kill -0 "$program" 2>/dev/null'
[ "$failures" -eq 0 ] || cat "$work/velkari.log"
echo "$failures failed"
[ "$failures" -eq 0 ]
