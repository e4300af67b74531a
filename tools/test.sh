#!/usr/bin/env bash
# Builds everything and runs the whole test suite.
# KORVANE_SANITIZE=ON builds with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

sanitize="${KORVANE_SANITIZE:-OFF}"
build="build/test-$( [ "$sanitize" = ON ] && echo asan || echo release )"
options=(-DCMAKE_BUILD_TYPE=Release -DKORVANE_SANITIZE=OFF)
if [ "$sanitize" = ON ]; then
  # Sanitized builds check behaviour, not speed: light optimisation keeps the
  # build short, and benchmarks are left out.
  options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" -DKORVANE_SANITIZE=ON -DKORVANE_BENCHMARKS=OFF)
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
run_tests=(ctest --test-dir "$build" --output-on-failure -j "$(nproc)")
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  # The window tests each start their own display; a few others (the GUI
  # toolkit's start-up and dialog look) show a window too, on this one.
  bash tools/xvfb-wm.sh "${run_tests[@]}"
else
  "${run_tests[@]}"
fi
