#!/usr/bin/env bash
# Builds everything and runs the whole test suite.
# KORVANE_SANITIZE=ON builds with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang), the fuzz targets included, which tools/fuzz.sh then only runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

build=build/test-release
options=(-DCMAKE_BUILD_TYPE=Release -DKORVANE_SANITIZE=OFF)
if [ "${KORVANE_SANITIZE:-OFF}" = ON ]; then
  source tools/sanitized-build.sh
  build="$sanitized_build"
  options=("${sanitized_options[@]}")
fi

cmake -S . -B "$build" -G Ninja "${options[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"
# ctest starts the longest tests first when it knows their times, so that the
# run does not end with one core on a long test and the others idle. A build
# that has not run the suite yet starts from the times in tests/test-times.txt
# (ctest's own format, seconds in the sanitized build; regenerate it by copying
# Testing/Temporary/CTestCostData.txt of a sanitized run); from then on ctest
# keeps the figures of its own runs there.
costs="$build/Testing/Temporary/CTestCostData.txt"
if [ ! -e "$costs" ]; then
  mkdir -p "$(dirname "$costs")"
  cp tests/test-times.txt "$costs"
fi
# The window tests each start their own display; a few others (the GUI
# toolkit's start-up and dialog look) show a window too, on this one.
on_display=()
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  on_display=(bash tools/xvfb-wm.sh)
fi
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
"${on_display[@]}" ctest --test-dir "$build" --output-on-failure -j "$(nproc)" 2>&1 | tee "$log" || status=$?
# The leak checker's own thread, which stops the process's threads at exit to
# read their stacks, at times dies of a segmentation fault after every test
# of the process has passed ("Tracer caught signal 11"): a fault of the
# sanitizer's runtime, not of the code. Only then are the failed tests run
# once more, and their second run decides.
if [ "$status" != 0 ] && grep -q "^Tracer caught signal" "$log"; then
  echo "== the leak checker's tracer crashed: running the failed tests once more"
  status=0
  "${on_display[@]}" ctest --test-dir "$build" --output-on-failure --rerun-failed || status=$?
fi
exit "$status"
