#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a configured build tree, unpacks it into an
# empty root and checks what it holds: exactly the expected files, valid
# desktop entry and metainfo, nothing lintian or AppStream reports even when
# pedantic, no address that leads nowhere, and a program that starts from
# where it is installed.
#   package_test.sh BUILD-DIR
set -euo pipefail
build=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {
  if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; failures=$((failures + 1)); fi
}

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/velkari_*.deb)
echo "package: $(basename "$deb")"

expected="./usr/bin/velkari
./usr/share/applications/org.velkari.velkari.desktop
./usr/share/doc/velkari/changelog.gz
./usr/share/doc/velkari/copyright
./usr/share/icons/hicolor/32x32/apps/org.velkari.velkari.png
./usr/share/icons/hicolor/scalable/apps/org.velkari.velkari.svg
./usr/share/man/man1/velkari.1.gz
./usr/share/man/tr/man1/velkari.1.gz
./usr/share/metainfo/org.velkari.velkari.metainfo.xml"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
check "the package holds exactly the expected files" '[ "$files" = "$expected" ]'
[ "$files" = "$expected" ] || diff <(echo "$expected") <(echo "$files") || true

control=$(dpkg-deb -f "$deb")
check "it depends on the font as Debian 12 and 13 name it" \
  'grep -qF "fonts-liberation (>= 1:2.1) | fonts-liberation2" <<<"$(grep ^Depends: <<<"$control")"'
check "it depends on Qt from the shared libraries" 'grep -q "^Depends:.*libqt6widgets6" <<<"$control"'
check "it recommends the Turkish Qt texts" 'grep -q "^Recommends:.*qt6-translations-l10n" <<<"$control"'

root="$work/root"
dpkg-deb -x "$deb" "$root"
check "desktop-file-validate passes" \
  'desktop-file-validate "$root/usr/share/applications/org.velkari.velkari.desktop"'
# The project has no home page, and AppStream 1.0 (Debian 13) warns of a
# missing one unless told that the component has none, which is what its
# --override of url-homepage-missing is for; AppStream 0.16 (Debian 12)
# knows no such tag. Anything it reports fails the test but 1.0's notes (I:) on that
# and on developer_name, which 0.16 needs and 1.0 still reads.
metainfo="$root/usr/share/metainfo/org.velkari.velkari.metainfo.xml"
appstream_known='^I: [^ ]*: (url-homepage-missing|developer-name-tag-deprecated|developer-info-missing)$'
no_homepage=--override=url-homepage-missing=info
if [[ "$(appstreamcli validate --no-net $no_homepage "$metainfo" 2>&1 || true)" == *"is not recognized"* ]]; then
  no_homepage=
fi
check "appstreamcli validate --pedantic passes and reports nothing else" \
  'appstreamcli validate --pedantic --no-net $no_homepage "$metainfo" >"$work/as.log" 2>&1 &&
   ! grep -E "^[EWIP]: " "$work/as.log" | grep -vE "$appstream_known" ||
   { cat "$work/as.log"; false; }'
# lintian --fail-on does not cover pedantic tags, so any tag it prints fails.
# Debian 13's lintian runs the AppStream validation again, without a way to
# say there is no home page; the check above is that validation, stricter.
check "lintian --pedantic reports nothing" \
  'lintian --pedantic -I --fail-on error,warning,info,pedantic "$deb" 2>&1 |
     grep -v -e "running with root privileges" \
       -e "^W: velkari: appstream-metadata-validation-failed Problems reported by \"appstreamcli validate-tree\".$" \
       >"$work/lintian.log";
   [ ! -s "$work/lintian.log" ] || { cat "$work/lintian.log"; false; }'
# Names reserved for examples (RFC 2606) lead nowhere: the project ships
# none. The maintainer is whoever builds the package (packaging/CMakeLists.txt),
# so that field and the changelog's signature line are left out.
reserved='example\.(org|com|net)|\.(example|invalid|localhost)([^a-z0-9-]|$)'
check "no address the project ships leads nowhere" \
  '! { dpkg-deb -f "$deb" | grep -v "^Maintainer:"; zcat "$root"/usr/share/doc/velkari/changelog.gz | grep -v "^ -- ";
       grep -raE --exclude=changelog.gz "$reserved" "$root"; } | grep -aE "$reserved"'
check "the Turkish manual page reads without a warning" \
  '[ -z "$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$root/usr/share/man/tr/man1/velkari.1.gz" 2>&1 >/dev/null)" ]'
# The pages' NAME lines as man-db indexes them, from an index of this root
# alone: "whatis" and "apropos" read that index, not the page, so a line the
# indexer stores raw (a roff escape in place of a letter) shows only here.
man_root="$root/usr/share/man"
mkdir "$work/man-cache"
echo "MANDB_MAP $man_root $work/man-cache" >"$work/man_db.conf"
mandb -q -C "$work/man_db.conf" "$man_root"
index() { MANPATH="$man_root" LANG="$1" LC_ALL="$1" "${@:2}" -C "$work/man_db.conf" 2>&1; }
check "whatis in Turkish gives the Turkish NAME line as written" \
  '[ "$(index tr_TR.UTF-8 whatis -l velkari)" = "velkari (1)          - doğru ve yanlış sayılarından netleri ve ham puanları hesaplar" ] ||
   { index tr_TR.UTF-8 whatis -l velkari; false; }'
check "apropos in Turkish finds the page by a Turkish word" \
  'index tr_TR.UTF-8 apropos -l doğru | grep -q "^velkari (1)"'
check "whatis in English gives the English NAME line" \
  '[ "$(index C.UTF-8 whatis -l velkari)" = "velkari (1)          - compute nets and raw scores from correct and wrong answer counts" ]'
check "the English manual page reads without a warning" \
  '[ -z "$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$root/usr/share/man/man1/velkari.1.gz" 2>&1 >/dev/null)" ]'

# Resources are embedded: the installed program needs nothing from here.
status=0
(cd / && QT_QPA_PLATFORM=offscreen timeout 3 "$root/usr/bin/velkari" >"$work/run.log" 2>&1) ||
  status=$?
check "the installed program starts and keeps running" '[ "$status" -eq 124 ]'
check "and complains about nothing" '! grep -v -e XDG_RUNTIME_DIR -e propagateSizeHints -e "^$" "$work/run.log"'

echo "$failures failed"
[ "$failures" -eq 0 ]
