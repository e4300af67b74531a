#!/usr/bin/env bash
# Builds the thread stress test with ThreadSanitizer and runs it: the host's
# threads (audio with MIDI, automation, sample rate, loads, editor) meet the
# plug-in at once; any race report fails it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

build=build/stress-tsan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" \
  -DKORVANE_TSAN=ON -DKORVANE_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target stress_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" "$build/tests/stress_tests"
