#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Linux program on Debian 13, from a Debian 12 machine, as root (or
# through sudo). CI runs it after ./dev.sh test; developers run it the same
# way:
#
#   tools/debian13.sh [DEB]
#
# 1. Makes, once, a minimal Debian 13 root with `debootstrap --variant=minbase
#    trixie` from the Debian mirror this machine's apt uses, and keeps it in
#    the build tree (build/debian13-base); later runs reuse it.
# 2. Developers' leg, in build/debian13-root (a copy of it, also kept): copies
#    the source in and runs `./dev.sh test-linux` there, which installs what
#    is missing, builds the `ci` preset (warnings are errors) and runs the
#    calc, ui, e2e and Debian package tests.
# 3. Users' leg, in a fresh copy of the bare root: installs DEB, the package
#    built here on Debian 12 (default: build/package/velkari_*.deb, made or
#    brought up to date by `./dev.sh package` first), the way a user would
#    with apt, and opens its window under Xvfb.
# 4. The same users' leg on a minimal Debian 12 root (build/debian12-base,
#    made once the same way), so the one package is proven on both releases,
#    each picking its own alternative of the font dependency.
#
# Each root gets /proc, /sys, /dev, /dev/pts, /dev/shm and a fresh /tmp while
# it is used; they are unmounted on every exit path, and every process left
# in a root is ended first. Set VELKARI_DEBIAN13_LEGS to some of "dev user
# user12" to run only those legs; "full" runs the whole `./dev.sh test` (the
# Windows program, sanitizers and fuzzing too) in the developers' root;
# "windows" only the Windows program's tests there.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
source_dir=$PWD
build_dir=$source_dir/build
dev_root=$build_dir/debian13-root
# VELKARI_TESTS_LEFT_OUT, a CTest regular expression, leaves tests out of
# the developers' leg where a release cannot run them yet; none is left out
# today.
legs=${VELKARI_DEBIAN13_LEGS-dev user user12}
# The Debian release of each code name used here.
declare -A release_of=([trixie]=13 [bookworm]=12)
# base_of SUITE: where the minimal root of SUITE is kept.
base_of() { echo "$build_dir/debian${release_of[$1]}-base"; }

# Both legs build what they test from the same commit time and maintainer as
# the builds here (dev.sh, packaging/CMakeLists.txt); the copy in the root
# has no git history to read them from.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git rev-parse --git-dir >/dev/null 2>&1; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  export SOURCE_DATE_EPOCH
fi
if [ -z "${DEBEMAIL:-}" ] && git rev-parse --git-dir >/dev/null 2>&1; then
  DEBFULLNAME=$(git log -1 --format=%an)
  DEBEMAIL=$(git log -1 --format=%ae)
  export DEBFULLNAME DEBEMAIL
fi
# The users' leg installs the package built here; it is built (or brought up
# to date) as the user who runs this, before anything runs as root.
if [ -z "${1:-}" ] && [[ " $legs " == *" user"* ]] && [ -z "${VELKARI_DEBIAN13_PACKAGED:-}" ]; then
  bash "$source_dir/dev.sh" package
  export VELKARI_DEBIAN13_PACKAGED=1
fi
if [ "$(id -u)" -ne 0 ]; then
  exec sudo --preserve-env=CI,SOURCE_DATE_EPOCH,DEBFULLNAME,DEBEMAIL,VELKARI_DEBIAN13_LEGS,VELKARI_DEBIAN13_PACKAGED,VELKARI_TESTS_LEFT_OUT,NODE_EXTRA_CA_CERTS \
    "$0" "$@"
fi

say() { printf 'debian13: %s\n' "$*"; }
die() { say "$*" >&2; exit 1; }
elapsed() { echo "$((SECONDS - $1)) s"; }

# The URI of the Debian archive (not its security archive) that apt uses
# here, from deb822 .sources files or the one-line sources.list format.
debian_mirror() {
  local codename file
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk -v suite="$codename" '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && (" " suites " ") ~ (" " suite " ") && uris != "") {
          split(uris, u, " "); print u[1]; found = 1; exit
        }
        types = suites = uris = ""
      }
      /^[ \t]*$/ { flush(); next }
      /^[ \t]*#/ { next }
      tolower($1) == "types:" { sub(/^[^:]*:[ \t]*/, ""); types = $0 }
      tolower($1) == "suites:" { sub(/^[^:]*:[ \t]*/, ""); suites = $0 }
      tolower($1) == "uris:" { sub(/^[^:]*:[ \t]*/, ""); uris = $0 }
      END { if (!found) flush() }' "$file"
  done
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    # deb [options] URI SUITE COMPONENTS...
    sed -e 's/#.*//' -e 's/\[[^]]*\]//' "$file" |
      awk -v suite="$codename" '$1 == "deb" && $3 == suite { print $2 }'
  done
}

# make_base SUITE: a minimal root of SUITE, made once and kept.
make_base() {
  local suite=$1 base mirror started=$SECONDS
  base=$(base_of "$suite")
  [ -f "$base/.velkari-base" ] && return
  mirror=$(debian_mirror | head -n 1)
  [ -n "$mirror" ] || die "no Debian archive found in /etc/apt/sources.list.d/*.sources or sources.list"
  command -v debootstrap >/dev/null || {
    apt-get -o DPkg::Lock::Timeout=600 update
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends debootstrap
  }
  say "making a minimal Debian ${release_of[$suite]} root in $base"
  rm -rf "$base.partial"
  debootstrap --variant=minbase "$suite" "$base.partial" "$mirror" >"$base-debootstrap.log" 2>&1 || {
    tail -n 30 "$base-debootstrap.log"; die "debootstrap $suite failed"; }
  # Services are never started inside the root.
  printf '#!/bin/sh\nexit 101\n' >"$base.partial/usr/sbin/policy-rc.d"
  chmod 755 "$base.partial/usr/sbin/policy-rc.d"
  touch "$base.partial/.velkari-base"
  mv "$base.partial" "$base"
  say "minimal root made in $(elapsed "$started")"
}

# Where mount_root puts the certificates NODE_EXTRA_CA_CERTS names (in the
# root's own /tmp, made afresh each time).
root_extra_certificates=/tmp/extra-ca-certificates.crt
mounted=()
used_roots=()
release_roots() {
  local index root pid
  # End what is still running inside a root this run used (only processes
  # whose root it is).
  for root in "${used_roots[@]}"; do
    for pid in $(ls /proc | grep -x '[0-9]*'); do
      [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ] && kill -9 "$pid" 2>/dev/null || true
    done
  done
  for ((index = ${#mounted[@]} - 1; index >= 0; index--)); do
    umount "${mounted[index]}" 2>/dev/null || umount -l "${mounted[index]}" || true
  done
  mounted=()
  used_roots=()
}
trap release_roots EXIT

# mount_at TARGET MOUNT-ARGS...
mount_at() {
  mkdir -p "$1"
  mount "${@:2}" "$1" || die "cannot mount $1"
  mounted+=("$1")
}

mount_root() {
  local root=$1
  used_roots+=("$root")
  mount_at "$root/proc" -t proc proc
  mount_at "$root/sys" -t sysfs -o ro sysfs
  # The binds are made private at once: where the machine's mounts are shared
  # (systemd's default), what is mounted below them here (the root's own
  # /dev/shm) would otherwise appear on the machine's /dev too.
  mount_at "$root/dev" --bind /dev
  mount --make-private "$root/dev"
  mount_at "$root/dev/pts" --bind /dev/pts
  mount --make-private "$root/dev/pts"
  mount_at "$root/dev/shm" -t tmpfs tmpfs
  mount_at "$root/tmp" -t tmpfs -o mode=1777 tmpfs
  cp -L /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
  # npm in the root trusts the certificates npm trusts here on top of node's
  # own (a machine whose traffic goes through a proxy of its own names them).
  local certificates=${NODE_EXTRA_CA_CERTS:-}
  if [ -z "$certificates" ] && command -v npm >/dev/null; then
    certificates=$(npm config get cafile 2>/dev/null || true)
  fi
  if [ -n "$certificates" ] && [ -f "$certificates" ]; then
    cp -L "$certificates" "$root$root_extra_certificates"
  fi
}

# in_root ROOT COMMAND...: runs COMMAND in ROOT with a clean environment.
in_root() {
  local root=$1 passed=() name
  shift
  for name in CI SOURCE_DATE_EPOCH DEBFULLNAME DEBEMAIL VELKARI_TESTS_LEFT_OUT; do
    [ -n "${!name:-}" ] && passed+=("$name=${!name}")
  done
  [ -f "$root$root_extra_certificates" ] &&
    passed+=("NODE_EXTRA_CA_CERTS=$root_extra_certificates")
  chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "${passed[@]}" "$@"
}

# remove_root ROOT: deletes a root, but never through a mount still in it
# (a bound /dev would take the machine's own with it).
remove_root() {
  if awk -v root="$1/" 'index($2 "/", root) == 1 { found = 1 } END { exit !found }' /proc/self/mounts; then
    die "something is still mounted in $1; not removing it"
  fi
  rm -rf "$1"
}

# dev_leg DEV-SH-COMMAND
dev_leg() {
  local command=$1 started=$SECONDS copy=$dev_root/root/velkari
  make_base trixie
  [ -d "$dev_root" ] || { say "copying the minimal root to $dev_root"; cp -a "$(base_of trixie)" "$dev_root"; }
  # A fresh copy of the source; its build tree stays for the next run.
  mkdir -p "$copy"
  find "$copy" -mindepth 1 -maxdepth 1 ! -name build -exec rm -rf {} +
  tar -C "$source_dir" --exclude=./build --exclude=./.git --exclude=__pycache__ \
    --exclude=./fuzz/corpus-work -cf - . | tar -C "$copy" -xf -
  mount_root "$dev_root"
  say "developers' leg: ./dev.sh $command on Debian $(cat "$dev_root/etc/debian_version")"
  in_root "$dev_root" bash -c 'cd /root/velkari && bash dev.sh "$1"' dev-leg "$command" ||
    die "developers' leg failed ($(elapsed "$started"))"
  release_roots
  say "developers' leg passed in $(elapsed "$started")"
}

# user_leg SUITE [DEB]
user_leg() {
  local suite=$1 started=$SECONDS deb=${2:-} user_root
  user_root=$build_dir/debian${release_of[$suite]}-user
  [ -n "$deb" ] || deb=$(ls -t "$build_dir"/package/velkari_*.deb 2>/dev/null | head -n 1)
  [ -f "$deb" ] || die "no package ${deb:-in $build_dir/package}"
  make_base "$suite"
  remove_root "$user_root"
  cp -a "$(base_of "$suite")" "$user_root"
  mount_root "$user_root"
  cp "$deb" "$user_root/tmp/velkari.deb"
  cp "$source_dir/tools/debian13_user_check.sh" "$user_root/tmp/"
  say "users' leg: $(basename "$deb") on Debian $(cat "$user_root/etc/debian_version")"
  in_root "$user_root" bash /tmp/debian13_user_check.sh /tmp/velkari.deb ||
    die "users' leg failed ($(elapsed "$started"))"
  release_roots
  remove_root "$user_root"
  say "users' leg passed in $(elapsed "$started")"
}

mkdir -p "$build_dir"
for leg in $legs; do
  case "$leg" in
    dev) dev_leg test-linux ;;
    full) dev_leg test ;;
    windows) dev_leg test-windows ;;
    user) user_leg trixie "${1:-}" ;;
    user12) user_leg bookworm "${1:-}" ;;
    *) die "unknown leg $leg (dev, full, windows, user, user12)" ;;
  esac
done
