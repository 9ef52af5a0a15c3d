#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Set-up, build and run on Debian 12 and 13 (so Pardus 23 and 25). Installs the Debian packages a step
# needs when they are missing (through sudo unless already root).
#
#   ./dev.sh run        build and open the program
#   ./dev.sh test       build and run every test
#   ./dev.sh test-linux build and run the Linux program's tests alone
#   ./dev.sh test-windows build velkari.exe and run its tests under Wine alone
#   ./dev.sh package    build the Debian package into build/package
#   ./dev.sh windows    build velkari.exe, its zip, installer, source archive and SHA256SUMS into build/windows/dist
#   ./dev.sh web        build the web page into build/web/dist, its zip and SHA256SUMS
#   ./dev.sh web-serve  build the web page and serve it on http://127.0.0.1:8000
#   ./dev.sh bench      build and run the benchmarks
#   ./dev.sh fuzz [S]   run each fuzz target for S seconds (default 600)
#   ./dev.sh images     render the pictures and icons from their SVG sources
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"

# What building the program needs.
build_packages=(cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
  libxcb1-dev fonts-liberation2 qt6-translations-l10n)
# What building the Windows program needs (its tests add Wine and Xvfb).
windows_packages=(cmake make mingw-w64 g++-mingw-w64-x86-64-posix nsis zip googletest)
# What the Linux program's tests need on top.
linux_test_packages=(libgtest-dev libbenchmark-dev xvfb xauth x11-utils locales
  python3 dbus-daemon dbus-bin at-spi2-core python3-pyatspi xdotool
  python3-xlib openbox jwm xfwm4 icewm fluxbox metacity orca speech-dispatcher espeak-ng
  xfce4-panel xfce4-settings xfconf qt6-gtk-platformtheme qt6ct mutter xwayland
  desktop-file-utils appstream lintian dpkg-dev file fakeroot man-db)
# What all the tests need: the sanitizers, fuzzing and the Windows program too.
# librsvg2-bin and imagemagick are the images test's, which compares only
# under Debian 12's versions of them: test-linux (the Debian 13 leg) goes without.
test_packages=("${linux_test_packages[@]}" clang libclang-rt-dev valgrind
  "${windows_packages[@]}" wine wine64 librsvg2-bin imagemagick)
# What building the web page needs: clang 22 with libc++ for wasm32-wasi (on
# Debian 12 from its security updates, on Debian 13 from the release itself).
web_packages=(cmake make g++ python3 clang-22 lld-22 libc++-22-dev-wasm32
  libc++abi-22-dev-wasm32 libclang-rt-22-dev-wasm32 wasi-libc)
# What its tests need on top (and npm, where nodejs does not bring it).
web_test_packages=(nodejs chromium)
# The regional settings the window tests switch between.
test_locales=(en_US.UTF-8 tr_TR.UTF-8 de_DE.UTF-8 ar_EG.UTF-8)

# Packages, archives and generated pages carry this time instead of the
# build's, so two builds of one commit are the same byte for byte: the last
# commit's time in a git checkout, else noon (UTC) of the release date set in
# CMakeLists.txt, the time the package's changelog gives too.
source_date() {
  if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$PWD" ]; then
    git log -1 --format=%ct
  else
    date -u -d "$(sed -n 's/^set(VELKARI_RELEASE_DATE \(.*\))$/\1/p' CMakeLists.txt) 12:00" +%s
  fi
}
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(source_date)
  export SOURCE_DATE_EPOCH
fi

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

ensure_packages() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "Installing: ${missing[*]}"
  as_root apt-get -o DPkg::Lock::Timeout=600 update
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${missing[@]}"
}

ensure_locales() {
  local missing=() name
  for name in "$@"; do
    locale -a 2>/dev/null | grep -qix "${name/UTF-8/utf8}" || missing+=("$name")
  done
  [ ${#missing[@]} -eq 0 ] && return
  for name in "${missing[@]}"; do
    as_root sed -i "s/^# *\(${name} UTF-8\)/\1/" /etc/locale.gen
    grep -q "^${name} UTF-8" /etc/locale.gen || echo "${name} UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
  done
  as_root locale-gen
}

# Whether this release's archive has the web page's toolchain; says so when
# it has not.
web_toolchain() {
  local package missing=() policy
  for package in "${web_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  as_root apt-get -o DPkg::Lock::Timeout=600 update >/dev/null
  for package in "${missing[@]}"; do
    # Read whole first: grep -q ending the pipe early would give apt-cache a
    # SIGPIPE, and pipefail would take that for "not in the archive".
    policy=$(apt-cache policy "$package" 2>/dev/null)
    if ! grep -q 'Candidate: [0-9]' <<<"$policy"; then
      echo "No $package in this release's archive: the web page (WebAssembly) is not built here" >&2
      return 1
    fi
  done
}

# Installs what the web page's build needs, and the packages given (its
# tests': with npm, where nodejs does not bring it). Called only where
# web_toolchain said yes, never as a condition, so that a failed install stops.
ensure_web() {
  ensure_packages "${web_packages[@]}" "$@"
  if [ $# -gt 0 ] && ! command -v npm >/dev/null; then ensure_packages npm; fi
}

preset() {
  if [ "${CI:-}" = true ]; then echo ci; else echo dev; fi
}

job_count() { nproc 2>/dev/null || echo 2; }

# build PRESET [CMAKE-ARGS...]
build() {
  cmake --preset "$1" "${@:2}" >/dev/null
  cmake --build --preset "$1" -j "$(job_count)"
}

case "${1:-}" in
  run)
    ensure_packages "${build_packages[@]}" libgtest-dev libbenchmark-dev
    build "$(preset)"
    exec "build/$(preset)/velkari"
    ;;
  test)
    ensure_packages "${build_packages[@]}" "${test_packages[@]}"
    ensure_locales "${test_locales[@]}"
    # The web page and its tests (label web) come with the build where the
    # toolchain is installed.
    if web_toolchain; then ensure_web "${web_test_packages[@]}"; fi
    build "$(preset)"
    ctest --preset "$(preset)" -j "$(job_count)" ${VELKARI_TESTS_LEFT_OUT:+-E "$VELKARI_TESTS_LEFT_OUT"}
    # The Windows program, cross-built, and its tests under Wine.
    build windows
    ctest --preset windows ${VELKARI_TESTS_LEFT_OUT:+-E "$VELKARI_TESTS_LEFT_OUT"}
    # Everything again under AddressSanitizer, UndefinedBehaviorSanitizer and
    # LeakSanitizer, then each fuzz target for a bounded time.
    build asan
    ctest --preset asan -j "$(job_count)"
    build fuzz -DVELKARI_FUZZ_SECONDS=60
    ctest --preset fuzz -L fuzz -j 2
    ;;
  test-linux)
    # The Linux program's tests alone, warnings as errors: what CI runs on
    # Debian 13 too (tools/debian13.sh). VELKARI_TESTS_LEFT_OUT, a CTest
    # pattern, names tests a release cannot run yet (here and in `test`).
    ensure_packages "${build_packages[@]}" "${linux_test_packages[@]}"
    ensure_locales "${test_locales[@]}"
    build ci
    ctest --preset ci -L 'calc|ui|e2e|package' -j "$(job_count)" \
      ${VELKARI_TESTS_LEFT_OUT:+-E "$VELKARI_TESTS_LEFT_OUT"}
    ;;
  test-windows)
    # The Windows program's tests alone, under this release's Wine: what CI
    # runs on Debian 13 too (tools/debian13.sh).
    ensure_packages "${windows_packages[@]}" fonts-liberation2 wine wine64 xvfb xauth x11-utils python3 \
      openbox locales
    ensure_locales "${test_locales[@]}"
    build windows
    ctest --preset windows ${VELKARI_TESTS_LEFT_OUT:+-E "$VELKARI_TESTS_LEFT_OUT"}
    ;;
  fuzz)
    ensure_packages "${build_packages[@]}" libgtest-dev clang libclang-rt-dev
    seconds=${2:-600}
    build fuzz -DVELKARI_FUZZ_SECONDS="$seconds"
    ctest --preset fuzz -L fuzz -j 2 --timeout $((seconds + 300))
    # The web page's calculation against the native one, as long.
    if web_toolchain; then
      ensure_web nodejs
      build "$(preset)"
      web=build/$(preset)/window/web
      VELKARI_DIFFERENTIAL_SECONDS=$seconds node "$web/tests/run/differential.mjs" \
        "$web/dist" "$web/tests/velkari_web_native_press" 100000
    fi
    ;;
  package)
    ensure_packages "${build_packages[@]}" dpkg-dev file
    build release
    (cd build/release && cpack -G DEB -B ../package)
    ls build/package/velkari_*.deb
    ;;
  windows)
    ensure_packages "${windows_packages[@]}"
    build windows
    bash packaging/windows/release_files.sh build/windows
    (cd build/windows/dist && ls -l ./*.zip ./*-setup.exe ./*-source.tar.gz SHA256SUMS ./*/velkari.exe)
    ;;
  images)
    ensure_packages librsvg2-bin imagemagick python3
    bash tools/render_images.sh
    ;;
  web)
    web_toolchain || exit 1
    ensure_web
    build web
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/web/CMakeCache.txt)
    rm -rf build/web/dist
    cp -r build/web/window/web/dist build/web/dist
    rm -f build/web/*.zip
    python3 window/web/assemble.py zip build/web/dist "build/web/velkari-$version-web.zip"
    (cd build/web && sha256sum "velkari-$version-web.zip" >SHA256SUMS && ls -l dist ./*.zip SHA256SUMS)
    ;;
  web-serve)
    "$0" web
    ensure_packages nodejs
    exec node window/web/tests/serve.mjs build/web/dist 8000
    ;;
  bench)
    "$0" build-bench
    build/dev/bench/velkari_calc_bench
    QT_QPA_PLATFORM=offscreen build/dev/bench/velkari_click_bench
    bench/startup
    # The web page against a floor page, in headless Chromium.
    web=build/dev/window/web
    if [ -d "$web/dist" ]; then
      [ -d "$web/tests/run/node_modules" ] || (cd "$web/tests/run" &&
        PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund)
      node bench/web/web_bench.mjs "$web/dist" "$web/tests/run"
    fi
    ;;
  build-bench)
    ensure_packages "${build_packages[@]}" libgtest-dev libbenchmark-dev libx11-dev xvfb xauth \
      x11-apps xfonts-base galculator python3
    if web_toolchain; then ensure_web "${web_test_packages[@]}"; fi
    build dev
    ;;
  *)
    # The usage: the comment block at the top, from its "./dev.sh" lines.
    sed -n '/^#   \.\/dev\.sh/s/^#   //p' "$0"
    exit 2
    ;;
esac
