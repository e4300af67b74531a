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
run_tests=(ctest --test-dir "$build" --output-on-failure -j "$(nproc)")
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  # The embedded-editor test needs an X display with a window manager.
  bash tools/xvfb-wm.sh "${run_tests[@]}"
else
  "${run_tests[@]}"
fi
