#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer under Wine: a silent per-user install puts the program, its
# licence, the uninstaller, a Start-menu shortcut and an installed-programs
# entry in place; the installed program starts and ends; a silent uninstall
# leaves none of it behind.
#   install_test.sh SETUP.exe E2E-DRIVER.exe WINE-PREFIX
set -uo pipefail
setup=$1 driver=$2
export VELKARI_WINE_PREFIX=$3
run=$(dirname "$(readlink -f "$0")")/../../cmake/wine-run
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\org.velkari.Velkari'
failures=0

check() {
  if [ "$1" = 0 ]; then echo "ok   $2"; else echo "FAIL $2"; failures=$((failures + 1)); fi
}
users=$VELKARI_WINE_PREFIX/drive_c/users
find_installed() { find "$users" -path '*/AppData/Local/Programs/Velkari' -type d 2>/dev/null; }
find_shortcut() { find "$users" -path '*/Start Menu/Programs/Velkari.lnk' 2>/dev/null; }

[ -z "$(find_installed)" ]
check $? "nothing is installed before"

"$run" "$setup" /S
check $? "the silent install ends with exit code 0"
home=$(find_installed)
[ -n "$home" ] && [ "$(echo "$home" | wc -l)" = 1 ]
check $? "the program is installed per user, under AppData\\Local\\Programs\\Velkari"
for file in velkari.exe COPYING.txt uninstall.exe; do
  [ -f "$home/$file" ]
  check $? "$file is installed"
done
shortcut=$(find_shortcut)
[ -n "$shortcut" ] && grep -aq 'velkari.exe' "$shortcut"
check $? "a Start-menu shortcut points to velkari.exe"
"$run" reg query "$key" /v DisplayName 2>/dev/null | grep -q Velkari
check $? "the installed-programs list has Velkari"
"$run" reg query "$key" /v UninstallString 2>/dev/null | grep -q 'uninstall.exe'
check $? "with its uninstaller"

windows_path="C:\\${home#"$VELKARI_WINE_PREFIX/drive_c/"}\\velkari.exe"
windows_path=${windows_path//\//\\}
"$run" "$driver" "$windows_path" --start-only
check $? "the installed program starts, and \"ÇIKIŞ\" ends it with exit code 0"

# The uninstaller copies itself away and runs from there: wait for it.
VELKARI_WINE_SETTLE=120 "$run" "$home/uninstall.exe" /S
check $? "the silent uninstall ends with exit code 0"
[ -z "$(find_installed)" ]
check $? "the program's folder is gone"
[ -z "$(find_shortcut)" ]
check $? "the shortcut is gone"
! "$run" reg query "$key" >/dev/null 2>&1
check $? "the installed-programs entry is gone"

[ "$failures" = 0 ] && echo "all checks passed" || echo "some checks FAILED"
[ "$failures" = 0 ]
