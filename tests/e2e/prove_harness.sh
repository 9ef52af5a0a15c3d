#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the end-to-end test against deliberately broken builds of the program
# and fails unless each broken build fails it with the expected reason, in
# bounded time, leaving no process or file behind.
#
#   tests/e2e/prove_harness.sh [FAULT...]   (default: every fault below)
#
# Works on a copy of the tree under a temporary directory; the checkout is
# never changed. Needs what `./dev.sh test` installs.
set -euo pipefail
source_dir=$(cd "$(dirname "$(readlink -f "$0")")/../.." && pwd)

# name | file | text to replace | replacement | what the run must print
#   [| the test to run, window_e2e.py unless named]
faults=(
  "never-shown|window/qt/main.cpp|  form.Show();|  (void)form;|FAIL the window appears on the X server"
  "off-the-accessibility-bus|window/qt/main.cpp|  QApplication app(argc, argv);|  qputenv(\"AT_SPI_BUS_ADDRESS\", \"unix:path=/nonexistent\");\n  QApplication app(argc, argv);|FAIL the program joins the accessibility bus"
  "wrong-net|calc/score_model.h|kWrongDivisor = 4.0;|kWrongDivisor = 5.0;|FAIL all wrong: the nets and scores read"
  "crash-at-first-press|window/qt/form1.cpp|void Form1::b1_Click() {|void Form1::b1_Click() {\n  __builtin_trap();|FAIL all empty: the nets and scores read ['0', '0', '0', '0', '133.714', '118.113', '130.813']: the program ended with status -4"
  "hang-at-first-press|window/qt/form1.cpp|void Form1::b1_Click() {|void Form1::b1_Click() {\n  for (volatile bool spin = true; spin;) {\n  }|FAIL watchdog: the run did not finish within 25 s; stuck at:"
  "exit-status-1|window/qt/form1.cpp|QCoreApplication::exit(0);|QCoreApplication::exit(1);|FAIL ÇIKIŞ ends the program with status 0"
  "heap-overflow-at-first-press|window/qt/form1.cpp|void Form1::b1_Click() {|void Form1::b1_Click() {\n  { auto* bytes = new volatile char[4]; bytes[4] = 1; delete[] bytes; }|FAIL the program runs without a sanitizer report"
  "leak-at-every-press|window/qt/form1.cpp|void Form1::b1_Click() {|void Form1::b1_Click() {\n  { int* volatile lost = new int[16]; (void)lost; }|FAIL the program runs without a sanitizer report"
  "silent-press|window/qt/form1.cpp|  if (b1()->hasFocus()) announcer_->Say(said);|  (void)said;|FAIL pressing Hesapla : heard 'Netler, Matematik 28|screen_reader_e2e.py"
)

work=$(mktemp -d /tmp/velkari-prove-XXXXXX)
trap 'rm -rf "$work"' EXIT
tree="$work/tree"
mkdir "$tree"
git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
  (cd "$source_dir" && xargs -0 cp --parents -t "$tree" 2>/dev/null || true)

configure() {  # build-dir extra-cmake-args...
  cmake -S "$tree" -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DVELKARI_BUILD_BENCHMARKS=OFF "${@:2}" >/dev/null
}
configure "$work/plain"
configure "$work/asan" -DCMAKE_BUILD_TYPE=Debug \
  "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined"

wanted=("$@")
failed=0
for fault in "${faults[@]}"; do
  IFS='|' read -r name file from to expect script <<<"$fault"
  if [ ${#wanted[@]} -gt 0 ] && [[ ! " ${wanted[*]} " =~ " $name " ]]; then continue; fi
  build="$work/plain"
  [[ $name == heap-overflow* || $name == leak* ]] && build="$work/asan"
  cp "$tree/$file" "$work/original"
  FROM="$from" TO="$to" python3 - "$tree/$file" <<'EOF'
import os, sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
old, new = os.environ["FROM"], os.environ["TO"].replace("\\n", "\n")
if old not in text:
    sys.exit("prove_harness: %r not found in %s" % (old, path))
open(path, "w", encoding="utf-8").write(text.replace(old, new, 1))
EOF
  echo "== $name: building"
  cmake --build "$build" --target velkari -j "$(nproc)" >"$work/build.log" 2>&1 ||
    { cat "$work/build.log"; exit 1; }
  cp "$work/original" "$tree/$file"

  runs="$work/runs-$name"
  mkdir "$runs"
  deadline=150
  [[ $name == hang* ]] && deadline=25  # the watchdog, before the harness's own waits
  start=$(date +%s)
  set +e
  # A session of its own, so that whatever the run leaves behind can be found.
  TMPDIR="$runs" VELKARI_E2E_DEADLINE=$deadline \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0 \
    LSAN_OPTIONS="suppressions=$tree/tools/lsan.supp:print_suppressions=0" \
    timeout 200 setsid --wait /usr/bin/python3 "$tree/tests/e2e/${script:-window_e2e.py}" "$build/velkari" \
    >"$work/out.log" 2>&1
  status=$?
  set -e
  seconds=$(($(date +%s) - start))
  sleep 1
  left=$(pgrep -f -- "$runs|$build/velkari" || true)
  reason=$(grep -m1 -F -- "$expect" "$work/out.log" || true)
  if [ "$status" -ne 0 ] && [ "$status" -ne 124 ] && [ -n "$reason" ] && [ -z "$left" ] &&
    [ -z "$(ls -A "$runs")" ]; then
    echo "   failed as it must, status $status after ${seconds} s: $reason"
  else
    failed=1
    echo "   NOT PROVEN: status $status after ${seconds} s, expected line: ${reason:-missing}," \
      "left running: ${left:-nothing}, left in TMPDIR: $(ls -A "$runs" | tr '\n' ' ')"
    sed 's/^/   | /' "$work/out.log" | tail -40
    [ -n "$left" ] && kill -9 $left 2>/dev/null
  fi
done
exit $failed
