#!/usr/bin/env bash
# Builds the updater's tests with ThreadSanitizer and runs them: every place
# where the updater's threads meet has a stress test among them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

build=build/test-tsan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" \
  -DKORVANE_TSAN=ON -DKORVANE_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target updatemanager_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" "$build/tests/updatemanager/updatemanager_tests"
