#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer under Wine, as a user meets it:
# - its version resource names the company, product, description, version;
# - a fresh silent per-user install puts the program, its licence, its
#   read-me, the uninstaller, a Start-menu shortcut and an installed-programs
#   entry (with the version and the size of what it installed) in place, and
#   the program starts and ends;
# - over a running copy, the silent install closes it and replaces the
#   program file; over one that does not answer, it ends with exit code 3
#   and changes nothing; the interactive install offers Retry and, once the
#   copy is closed, finishes;
# - a portable copy running from another folder is left running;
# - the next version installs over this one; this one over the next is
#   refused with exit code 5 silently, and when the user says no; it goes
#   through when the user says yes, or silently with /DOWNGRADE;
# - installing into another folder moves the install: the old folder keeps
#   only the user's own file, the entry and the shortcut name the new one,
#   silently and when the user agrees; a quoted "/D=..." and /D="..." are
#   taken as the unquoted /D=...;
# - the silent uninstall as the programs list's entry runs it returns only
#   once everything is gone, with exit code 0 and nothing left in %TEMP%;
#   run interactively, it shows the uninstaller's pages and removes it all;
#   beside a copy that does not answer it ends with exit code 3 with
#   everything still installed; beside a running copy it closes it and
#   leaves nothing; a copy of the uninstaller in another folder refuses with
#   exit code 4 and removes nothing;
# - a folder of the user's chosen for the install gets a Velkari folder of
#   its own, so the user's file named like one of the program's survives
#   the install and the uninstall.
#   install_test.sh SETUP.exe E2E-DRIVER.exe WINE-PREFIX BESIDE-RUNNING.exe PROGRAM.exe
#                   NEXT-SETUP.exe NEXT-VERSION
set -uo pipefail
setup=$1 driver=$2 beside=$4 program=$5 next_setup=$6 next_version=$7
export VELKARI_WINE_PREFIX=$3
# Paths with Turkish letters reach Wine as UTF-8 whatever the caller's locale.
export LC_ALL=C.UTF-8
run=$(dirname "$(readlink -f "$0")")/../../cmake/wine-run
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\org.velkari.velkari'
version=$(python3 -c 'import re, sys; print(re.search(r"velkari-([0-9.]+)-setup\.exe$", sys.argv[1]).group(1))' "$setup")
failures=0

check() {
  if [ "$1" = 0 ]; then echo "ok   $2"; else echo "FAIL $2"; failures=$((failures + 1)); fi
}
drive_c=$VELKARI_WINE_PREFIX/drive_c
users=$drive_c/users
public=$users/Public
# A path in the prefix as Windows names it, a host path as Wine shows it.
windows() {
  local path=$1
  if [[ $path == "$drive_c/"* ]]; then path="C:\\${path#"$drive_c/"}"; else path="Z:$path"; fi
  echo "${path//\//\\}"
}
# A path as Windows names it in the prefix, as the host does.
host() {
  local path=${1//\\//}
  echo "$drive_c/${path#C:/}"
}
find_installed() { find "$users" -path '*/AppData/Local/Programs/Velkari' -type d 2>/dev/null; }
find_shortcut() { find "$users" -path '*/Start Menu/Programs/Velkari.lnk' 2>/dev/null; }
# The installed-programs entry, empty when there is none: NAME=VALUE lines,
# read from the prefix's registry file (each run ends with the Wine server,
# which writes it), where Wine keeps every letter; reg.exe's output has only
# the console's code page.
entry() {
  python3 - "$VELKARI_WINE_PREFIX/user.reg" <<'PY'
import re, sys
key = "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\org.velkari.velkari]"
section = None
for line in open(sys.argv[1], encoding="utf-8", errors="replace"):
    line = line.rstrip("\n")
    if line.startswith("["):
        section = line.rsplit("]", 1)[0] + "]"
        continue
    if section != key or not line.startswith('"'):
        continue
    name, value = re.match(r'"((?:[^"\\]|\\.)*)"=(.*)', line).groups()
    if value.startswith('"'):
        value = re.sub(r'\\x([0-9a-fA-F]{1,4})|\\(.)',
                       lambda m: chr(int(m.group(1), 16)) if m.group(1) else m.group(2),
                       value[1:-1])
    print(f"{name}={value}")
PY
}
# One value of the entry.
entry_value() { entry | sed -n "s/^$1=//p"; }
# Whether the shortcut names the Windows path $1 (Wine writes it in UTF-16).
shortcut_names() {
  local shortcut
  shortcut=$(find_shortcut)
  [ -n "$shortcut" ] && python3 - "$shortcut" "$1" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
sys.exit(0 if sys.argv[2].encode("utf-16-le") in data or sys.argv[2].encode() in data else 1)
PY
}
# Everything an install leaves: each file's name and sum, the shortcut, the entry.
installed_state() {
  (cd "$1" 2>/dev/null && find . -type f -print0 | sort -z | xargs -0r sha256sum)
  find_shortcut
  entry
}
files=(velkari.exe COPYING.txt BENIOKU.txt uninstall.exe uninstall.dat)
# Whether the folder $1 holds every file of an install.
whole_install() {
  local file
  for file in "${files[@]}"; do [ -f "$1/$file" ] || return 1; done
}
# Whether the folder $1 holds no file of an install.
no_install() {
  local file
  for file in "${files[@]}"; do [ ! -e "$1/$file" ] || return 1; done
}
# The installed program file made unlike the new one, so a replaced one shows.
mark_old() { printf 'an older build\n' >>"$1/velkari.exe"; }
# beside_running's output, kept for the checks after it.
beside_run() {
  out=$("$run" "$beside" "$@" 2>&1)
  status=$?
  out=${out//$'\r'/}
  echo "$out" | sed 's/^/     | /'
}
# A silent install, its exit code in $status.
install() {
  "$run" "$@"
  status=$?
}

# The installer's version resource, in UTF-16 as Windows reads it.
python3 - "$setup" CompanyName "Velkari geliştiricileri" ProductName FileDescription \
  FileVersion "$version" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
sys.exit(0 if all(text.encode("utf-16-le") in data for text in sys.argv[2:]) else 1)
PY
check $? "the installer's version resource names the company, product, description and version"

# The folders the cases below install into, under Public.
portable=$public/İndirilenler/velkari-$version-windows-x64
moved_to="$public/Okul Dosyaları"
quoted_to="$public/Okul Programları"
elsewhere=$public/Baska
own=$public/Belgelerim
# What an earlier, failed run may have left in the prefix goes first.
leftover=$(find_installed)
if [ -n "$leftover" ] || [ -n "$(find_shortcut)" ] || [ -n "$(entry)" ]; then
  echo "     | removing what an earlier run left installed"
  rm -rf "$leftover"
  find "$users" -path '*/Start Menu/Programs/Velkari.lnk' -delete 2>/dev/null
  "$run" reg delete "$key" /f >/dev/null 2>&1
fi
rm -rf "$(dirname "$portable")" "$moved_to" "$quoted_to" "$elsewhere" "$own"
[ -z "$(find_installed)" ] && [ -z "$(entry)" ]
check $? "nothing is installed before"
# %TEMP% as Windows names it; what it holds before any uninstall.
temp=$(host "$("$run" cmd /c echo %TEMP% | tr -d '\r')")
[ -d "$temp" ]
check $? "%TEMP% is $temp"

# ---- A first, silent install -----------------------------------------------
install "$setup" /S
check $status "the silent install ends with exit code 0"
home=$(find_installed)
[ -n "$home" ] && [ "$(echo "$home" | wc -l)" = 1 ]
check $? "the program is installed per user, under AppData\\Local\\Programs\\Velkari"
for file in "${files[@]}"; do
  [ -f "$home/$file" ]
  check $? "$file is installed"
done
cmp -s "$program" "$home/velkari.exe"
check $? "the installed velkari.exe is the one built"
shortcut=$(find_shortcut)
[ -n "$shortcut" ] && shortcut_names "$(windows "$home")\\velkari.exe"
check $? "a Start-menu shortcut points to velkari.exe"
listed=$(entry)
grep -qx 'DisplayName=Velkari' <<<"$listed" && grep -qx 'Publisher=Velkari geliştiricileri' <<<"$listed"
check $? "the installed-programs list has Velkari, by Velkari geliştiricileri"
[ "$(entry_value DisplayVersion)" = "$version" ]
check $? "as version $version"
[ "$(entry_value UninstallString)" = "\"$(windows "$home")\\uninstall.exe\"" ]
check $? "with its uninstaller"
bytes=$(cat "$home"/* | wc -c)
size=$(sed -n 's/^EstimatedSize=dword:\([0-9a-fA-F]*\)$/\1/p' <<<"$listed")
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
[ "$status" = 3 ] && grep -q 'program: running' <<<"$out"
check $? "over a copy that does not close, the silent install ends with exit code 3 (exit $status)"
[ "$(installed_state "$home")" = "$before" ]
check $? "and changes nothing installed"

beside_run --hung --click-through "$exe" "$(windows "$setup")"
[ "$status" = 0 ] && grep -q 'retry: offered' <<<"$out"
check $? "over a copy that does not close, the interactive install offers Retry, then finishes"
cmp -s "$program" "$home/velkari.exe"
check $? "and the program file is the new one"

# ---- A portable copy running elsewhere --------------------------------------
mkdir -p "$portable"
cp "$program" "$portable/velkari.exe"
mark_old "$home"
beside_run "$(windows "$portable/velkari.exe")" "$(windows "$setup")" /S
[ "$status" = 0 ] && grep -q 'program: running' <<<"$out"
check $? "beside a portable copy running from another folder, the silent install ends with exit code 0 and leaves it running"
cmp -s "$program" "$home/velkari.exe" && cmp -s "$program" "$portable/velkari.exe"
check $? "and replaces the installed program file, not the portable one"
rm -rf "$(dirname "$portable")"

# ---- The finish page's picture ------------------------------------------------
# The one drawn for the display's dpi (tools/render_images.sh), shown as it
# was drawn: the picture's control takes the bitmap's size, where a
# stretched one keeps the page's.
for size in 96:164x314 144:246x483; do
  dpi=${size%%:*}
  VELKARI_WINE_DPI=$dpi beside_run --click-through --picture --space - "$(windows "$setup")"
  shown=$(sed -n 's/^picture: \([0-9]*x[0-9]*\) bitmap in a \([0-9]*x[0-9]*\) control$/\1 \2/p' <<<"$out")
  [ "$status" = 0 ] && [ "$shown" = "${size#*:} ${size#*:}" ]
  check $? "at $dpi dpi, the finish page shows the picture drawn for $dpi dpi, ${size#*:}, unscaled (bitmap, control: ${shown:-none})"
done
# The space the folder page names ("N.N KB" or "N.N MB", NSIS's figure: each
# file rounded up to a KiB, in tenths, cut off by NSIS 3.08 and rounded by
# later ones) is that of everything installed, the uninstaller included.
kib=$((($(cat "$home"/* | wc -c) + 1023) / 1024))
read -r tenths unit < <(sed -n 's/^space: .* \([0-9]*\)\.\([0-9]\) \([KM]\)B$/\1\2 \3/p' <<<"$out")
case ${unit:-} in
  K) low=$((kib * 10)) high=$(((kib + ${#files[@]}) * 10)) ;;
  M) low=$((kib * 10 / 1024)) high=$((((kib + ${#files[@]}) * 10 + 1023) / 1024)) ;;
  *) low=1 high=0 ;;
esac
[ $((10#${tenths:-0})) -ge "$low" ] && [ $((10#${tenths:-0})) -le "$high" ]
check $? "the folder page names the space of what is installed, $kib KiB ($(sed -n 's/^space: //p' <<<"$out"))"

# ---- Upgrade and downgrade --------------------------------------------------
install "$next_setup" /S
check $status "version $next_version installs silently over $version with exit code 0"
whole_install "$home" && [ "$(entry_value DisplayVersion)" = "$next_version" ]
check $? "and the entry names version $next_version"

before=$(installed_state "$home")
install "$setup" /S
[ "$status" = 5 ]
check $? "version $version over $next_version silently is refused with exit code 5 (exit $status)"
[ "$(installed_state "$home")" = "$before" ]
check $? "and changes nothing installed"

beside_run --click-through --answer no - "$(windows "$setup")"
[ "$status" = 5 ] && grep -q 'asked: no' <<<"$out"
check $? "interactively it asks, and on No ends with exit code 5 (exit $status)"
[ "$(installed_state "$home")" = "$before" ]
check $? "and changes nothing installed"

beside_run --click-through --answer yes - "$(windows "$setup")"
[ "$status" = 0 ] && grep -q 'asked: yes' <<<"$out"
check $? "on Yes it installs version $version with exit code 0 (exit $status)"
whole_install "$home" && [ "$(entry_value DisplayVersion)" = "$version" ]
check $? "and the entry names version $version"

install "$next_setup" /S
install "$setup" /S /DOWNGRADE
check $status "with /DOWNGRADE, version $version installs silently over $next_version with exit code 0"
whole_install "$home" && [ "$(entry_value DisplayVersion)" = "$version" ] && cmp -s "$program" "$home/velkari.exe"
check $? "and the entry names version $version"

# ---- Into another folder ----------------------------------------------------
# The folder given unquoted, last, as NSIS reads /D=; a file of the user's
# in the old folder.
echo "the user's own notes" >"$home/notlarım.txt"
beside_run - "$(windows "$setup")" /S "/D=$(windows "$moved_to")"
check $status "a silent install into another folder (/D=$(windows "$moved_to")) ends with exit code 0"
whole_install "$moved_to/Velkari"
check $? "and installs there, in a Velkari folder of its own"
no_install "$home" && [ "$(ls -A "$home")" = notlarım.txt ]
check $? "the old folder keeps only the user's own file"
[ "$(entry_value InstallLocation)" = "$(windows "$moved_to/Velkari")" ] &&
  [ "$(entry_value UninstallString)" = "\"$(windows "$moved_to/Velkari")\\uninstall.exe\"" ]
check $? "the entry names the new folder"
shortcut_names "$(windows "$moved_to/Velkari")\\velkari.exe" && [ "$(find_shortcut | wc -l)" = 1 ]
check $? "so does the one shortcut"
rm -rf "$home"

beside_run --click-through --answer yes - "$(windows "$setup")" "/D=$(windows "$(dirname "$home")")"
[ "$status" = 0 ] && grep -q 'asked: yes' <<<"$out"
check $? "interactively, into another folder, it asks, and on Yes moves the install (exit $status)"
whole_install "$home" && [ ! -e "$moved_to/Velkari" ] && [ "$(entry_value InstallLocation)" = "$(windows "$home")" ]
check $? "and the old folder is gone"

beside_run - "$(windows "$setup")" /S "\"/D=$(windows "$quoted_to")\""
check $status "\"/D=$(windows "$quoted_to")\", quoted, installs silently with exit code 0"
whole_install "$quoted_to/Velkari" && [ ! -e "$home" ] &&
  [ "$(entry_value InstallLocation)" = "$(windows "$quoted_to/Velkari")" ]
check $? "into that folder, as the unquoted /D= does"
beside_run - "$(windows "$setup")" /S "/D=\"$(windows "$(dirname "$home")")\""
check $status "/D=\"$(windows "$(dirname "$home")")\", its path quoted, installs silently with exit code 0"
whole_install "$home" && [ ! -e "$quoted_to/Velkari" ] &&
  [ "$(entry_value InstallLocation)" = "$(windows "$home")" ]
check $? "into that folder too"
rm -rf "$moved_to" "$quoted_to"

# ---- A copy of the uninstaller elsewhere ------------------------------------
for copied in uninstall.exe "uninstall.exe uninstall.dat"; do
  rm -rf "$elsewhere"
  mkdir -p "$elsewhere"
  for file in $copied; do cp "$home/$file" "$elsewhere/"; done
  echo "the user's own velkari.exe" >"$elsewhere/velkari.exe"
  echo "the user's own notes" >"$elsewhere/COPYING.txt"
  before=$(installed_state "$home")
  there=$(ls -A "$elsewhere" | sort)
  beside_run "$exe" "$(windows "$elsewhere/uninstall.exe")" /S
  [ "$status" = 4 ]
  check $? "a copy of the uninstaller ($copied) in another folder refuses with exit code 4 (exit $status)"
  [ "$(ls -A "$elsewhere" | sort)" = "$there" ]
  check $? "and removes nothing there"
  [ "$(installed_state "$home")" = "$before" ]
  check $? "nor anything installed"
done
rm -rf "$elsewhere"

# ---- Uninstalling -----------------------------------------------------------
before=$(installed_state "$home")
beside_run --hung "$exe" "$(windows "$home/uninstall.exe")" /S
[ "$status" = 3 ] && grep -q 'program: running' <<<"$out"
check $? "beside a copy that does not close, the silent uninstall ends with exit code 3 (exit $status)"
[ "$(installed_state "$home")" = "$before" ]
check $? "with everything still installed"

# As the programs list runs it, /S added, as scripts and deployment tools do;
# what is on disk the moment it returns, then once all it started has ended.
uninstall=$(entry_value UninstallString)
temp_before=$(ls -A "$temp")
at_exit=()
for file in velkari.exe COPYING.txt BENIOKU.txt uninstall.dat; do
  at_exit+=(--at-exit "$(windows "$home/$file")")
done
at_exit+=(--at-exit "$(windows "$(find_shortcut)")")
beside_run "${at_exit[@]}" - "${uninstall//\"/}" /S
check $status "the programs list's command, $uninstall /S, ends with exit code 0"
! grep -q 'at exit: present' <<<"$out" && [ "$(grep -c 'at exit: absent' <<<"$out")" = 5 ]
check $? "once the program's files and the shortcut are gone"
[ ! -e "$home" ]
check $? "and its folder, uninstall.exe with it, is gone once that has ended"
[ -z "$(entry)" ]
check $? "the installed-programs entry is gone"
[ "$(ls -A "$temp")" = "$temp_before" ]
check $? "nothing is left in %TEMP%"

install "$setup" /S
beside_run "$exe" "$(windows "$home/uninstall.exe")" /S
[ "$status" = 0 ] && grep -q 'program: ended' <<<"$out"
check $? "beside a running copy, the silent uninstall closes it and ends with exit code 0"
[ -z "$(find_installed)" ]
check $? "the program's folder is gone"
[ -z "$(find_shortcut)" ]
check $? "the shortcut is gone"
[ -z "$(entry)" ]
check $? "the installed-programs entry is gone"

# The programs list's command as its Uninstall button runs it: the pages of
# the uninstaller the launcher runs, "Kaldır" then "Kapat".
install "$setup" /S
beside_run --click-through - "${uninstall//\"/}"
[ "$status" = 0 ] && [ -z "$(find_installed)" ] && [ -z "$(find_shortcut)" ] && [ -z "$(entry)" ]
check $? "the programs list's command run interactively ends with exit code 0, with everything gone"

# ---- A folder of the user's ---------------------------------------------------
rm -rf "$own"
mkdir -p "$own"
echo "the user's own notes" >"$own/COPYING.txt"
install "$setup" /S "/D=$(windows "$own")"
check $status "a silent install into a folder of the user's ends with exit code 0"
[ -f "$own/Velkari/velkari.exe" ] && [ ! -e "$own/velkari.exe" ]
check $? "and installs into a Velkari folder of its own there"
[ "$(cat "$own/COPYING.txt")" = "the user's own notes" ]
check $? "the user's COPYING.txt beside it is untouched by the install"
beside_run "$(windows "$own/Velkari/velkari.exe")" "$(windows "$own/Velkari/uninstall.exe")" /S
[ "$status" = 0 ] && [ ! -e "$own/Velkari" ]
check $? "its uninstall ends with exit code 0 and removes the Velkari folder"
[ "$(cat "$own/COPYING.txt" 2>/dev/null)" = "the user's own notes" ]
check $? "the user's COPYING.txt survives the uninstall"
[ -z "$(entry)" ]
check $? "the installed-programs entry is gone"
rm -rf "$own"

[ "$failures" = 0 ] && echo "all checks passed" || echo "some checks FAILED"
[ "$failures" = 0 ]
