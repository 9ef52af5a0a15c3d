#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer under Wine, as a user meets it:
# - its version resource names the company, product, description, version;
# - a silent per-user install puts the program, its licence, its read-me, the
#   uninstaller, a Start-menu shortcut and an installed-programs entry (with
#   the size of what it installed) in place, and the program starts and ends;
# - over a running copy, the silent install closes it and replaces the
#   program file; over one that does not answer, it ends non-zero and
#   changes nothing; the interactive install offers Retry and, once the
#   copy is closed, finishes;
# - a copy of the uninstaller started from another folder refuses and
#   removes nothing, there or in the install;
# - a silent uninstall beside a copy that does not answer ends non-zero with
#   everything still installed; beside a running copy it closes it and
#   leaves nothing;
# - a folder of the user's chosen for the install gets a Velkari folder of
#   its own, so the user's file named like one of the program's survives
#   the install and the uninstall.
#   install_test.sh SETUP.exe E2E-DRIVER.exe WINE-PREFIX BESIDE-RUNNING.exe PROGRAM.exe
set -uo pipefail
setup=$1 driver=$2 beside=$4 program=$5
export VELKARI_WINE_PREFIX=$3
run=$(dirname "$(readlink -f "$0")")/../../cmake/wine-run
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\org.velkari.velkari'
failures=0

check() {
  if [ "$1" = 0 ]; then echo "ok   $2"; else echo "FAIL $2"; failures=$((failures + 1)); fi
}
drive_c=$VELKARI_WINE_PREFIX/drive_c
users=$drive_c/users
# A path in the prefix as Windows names it, a host path as Wine shows it.
windows() {
  local path=$1
  if [[ $path == "$drive_c/"* ]]; then path="C:\\${path#"$drive_c/"}"; else path="Z:$path"; fi
  echo "${path//\//\\}"
}
find_installed() { find "$users" -path '*/AppData/Local/Programs/Velkari' -type d 2>/dev/null; }
find_shortcut() { find "$users" -path '*/Start Menu/Programs/Velkari.lnk' 2>/dev/null; }
# The installed-programs entry, empty when there is none.
entry() {
  local out
  out=$("$run" reg query "$key" 2>/dev/null) && tr -d '\r' <<<"$out" | grep -v '^$'
}
# Everything an install leaves: each file's name and sum, the shortcut, the entry.
installed_state() {
  (cd "$1" 2>/dev/null && find . -type f -print0 | sort -z | xargs -0r sha256sum)
  find_shortcut
  entry
}
# The installed program file made unlike the new one, so a replaced one shows.
mark_old() { printf 'an older build\n' >>"$1/velkari.exe"; }
# beside_running's output, kept for the checks after it.
beside_run() {
  out=$("$run" "$beside" "$@" 2>&1)
  status=$?
  echo "$out" | sed 's/^/     | /'
}

# The installer's version resource, in UTF-16 as Windows reads it.
python3 - "$setup" CompanyName "Velkari geliştiricileri" ProductName FileDescription \
  FileVersion "1.0.0" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
sys.exit(0 if all(text.encode("utf-16-le") in data for text in sys.argv[2:]) else 1)
PY
check $? "the installer's version resource names the company, product, description and version"

# What an earlier, failed run may have left in the prefix goes first.
leftover=$(find_installed)
if [ -n "$leftover" ] || [ -n "$(find_shortcut)" ] || [ -n "$(entry)" ]; then
  echo "     | removing what an earlier run left installed"
  rm -rf "$leftover"
  find "$users" -path '*/Start Menu/Programs/Velkari.lnk' -delete 2>/dev/null
  "$run" reg delete "$key" /f >/dev/null 2>&1
fi
[ -z "$(find_installed)" ] && [ -z "$(entry)" ]
check $? "nothing is installed before"

# ---- A first, silent install -----------------------------------------------
"$run" "$setup" /S
check $? "the silent install ends with exit code 0"
home=$(find_installed)
[ -n "$home" ] && [ "$(echo "$home" | wc -l)" = 1 ]
check $? "the program is installed per user, under AppData\\Local\\Programs\\Velkari"
for file in velkari.exe COPYING.txt BENIOKU.txt uninstall.exe; do
  [ -f "$home/$file" ]
  check $? "$file is installed"
done
cmp -s "$program" "$home/velkari.exe"
check $? "the installed velkari.exe is the one built"
shortcut=$(find_shortcut)
[ -n "$shortcut" ] && grep -aq 'velkari.exe' "$shortcut"
check $? "a Start-menu shortcut points to velkari.exe"
listed=$(entry)
grep -q 'DisplayName.*Velkari' <<<"$listed"
check $? "the installed-programs list has Velkari"
grep -q 'UninstallString.*uninstall.exe' <<<"$listed"
check $? "with its uninstaller"
bytes=$(cat "$home"/* | wc -c)
size=$(sed -n 's/.*EstimatedSize.*REG_DWORD *0x\([0-9a-fA-F]*\).*/\1/p' <<<"$listed")
[ -n "$size" ] && [ $((16#$size)) = $(((bytes + 1023) / 1024)) ]
check $? "with the size of what was installed, $(((bytes + 1023) / 1024)) KiB (listed: 0x${size:-none})"

exe=$(windows "$home/velkari.exe")
"$run" "$driver" "$exe" --start-only
check $? "the installed program starts, and \"ÇIKIŞ\" ends it with exit code 0"

# ---- Installing over a running copy -----------------------------------------
mark_old "$home"
beside_run "$exe" "$(windows "$setup")" /S
[ "$status" = 0 ] && grep -q 'program: ended' <<<"$out"
check $? "over a running copy, the silent install closes it and ends with exit code 0"
cmp -s "$program" "$home/velkari.exe"
check $? "and the program file is the new one"

mark_old "$home"
before=$(installed_state "$home")
beside_run --hung "$exe" "$(windows "$setup")" /S
[ "$status" != 0 ] && [ "$status" != 100 ] && grep -q 'program: running' <<<"$out"
check $? "over a copy that does not close, the silent install ends non-zero (exit $status)"
[ "$(installed_state "$home")" = "$before" ]
check $? "and changes nothing installed"

beside_run --hung --click-through "$exe" "$(windows "$setup")"
[ "$status" = 0 ] && grep -q 'retry: offered' <<<"$out"
check $? "over a copy that does not close, the interactive install offers Retry, then finishes"
cmp -s "$program" "$home/velkari.exe"
check $? "and the program file is the new one"

# ---- A copy of the uninstaller elsewhere ------------------------------------
elsewhere=$users/Public/Baska
rm -rf "$elsewhere"
mkdir -p "$elsewhere"
cp "$home/uninstall.exe" "$elsewhere/"
echo "the user's own velkari.exe" >"$elsewhere/velkari.exe"
echo "the user's own notes" >"$elsewhere/COPYING.txt"
before=$(installed_state "$home")
# Run in place (_?=): without it an NSIS uninstaller hands its work to a copy
# of itself in the temporary folder and ends at once, and a copy that
# refuses at once can end before its status is read.
VELKARI_WINE_SETTLE=120 beside_run "$exe" "$(windows "$elsewhere/uninstall.exe")" /S \
  "_?=$(windows "$elsewhere")"
[ "$status" != 0 ] && [ "$status" != 100 ]
check $? "a copy of the uninstaller in another folder refuses (exit $status)"
[ -f "$elsewhere/velkari.exe" ] && [ -f "$elsewhere/COPYING.txt" ] && [ -f "$elsewhere/uninstall.exe" ]
check $? "and removes nothing there"
[ "$(installed_state "$home")" = "$before" ]
check $? "nor anything installed"
rm -rf "$elsewhere"

# ---- Uninstalling beside a running copy -------------------------------------
before=$(installed_state "$home")
VELKARI_WINE_SETTLE=120 beside_run --hung "$exe" "$(windows "$home/uninstall.exe")" /S
[ "$status" != 0 ] && [ "$status" != 100 ] && grep -q 'program: running' <<<"$out"
check $? "beside a copy that does not close, the silent uninstall ends non-zero (exit $status)"
[ "$(installed_state "$home")" = "$before" ]
check $? "with everything still installed"

VELKARI_WINE_SETTLE=120 beside_run "$exe" "$(windows "$home/uninstall.exe")" /S
[ "$status" = 0 ] && grep -q 'program: ended' <<<"$out"
check $? "beside a running copy, the silent uninstall closes it and ends with exit code 0"
[ -z "$(find_installed)" ]
check $? "the program's folder is gone"
[ -z "$(find_shortcut)" ]
check $? "the shortcut is gone"
[ -z "$(entry)" ]
check $? "the installed-programs entry is gone"

# ---- A folder of the user's ---------------------------------------------------
own=$users/Public/Belgelerim
rm -rf "$own"
mkdir -p "$own"
echo "the user's own notes" >"$own/COPYING.txt"
"$run" "$setup" /S "/D=$(windows "$own")"
check $? "a silent install into a folder of the user's ends with exit code 0"
[ -f "$own/Velkari/velkari.exe" ] && [ ! -e "$own/velkari.exe" ]
check $? "and installs into a Velkari folder of its own there"
[ "$(cat "$own/COPYING.txt")" = "the user's own notes" ]
check $? "the user's COPYING.txt beside it is untouched by the install"
VELKARI_WINE_SETTLE=120 beside_run "$(windows "$own/Velkari/velkari.exe")" \
  "$(windows "$own/Velkari/uninstall.exe")" /S
[ "$status" = 0 ] && [ ! -e "$own/Velkari" ]
check $? "its uninstall ends with exit code 0 and removes the Velkari folder"
[ "$(cat "$own/COPYING.txt" 2>/dev/null)" = "the user's own notes" ]
check $? "the user's COPYING.txt survives the uninstall"
[ -z "$(entry)" ]
check $? "the installed-programs entry is gone"
rm -rf "$own"

[ "$failures" = 0 ] && echo "all checks passed" || echo "some checks FAILED"
[ "$failures" = 0 ]
