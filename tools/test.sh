#!/usr/bin/env bash
# Builds everything and runs the whole test suite.
# KORVANE_SANITIZE=ON builds with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

sanitize="${KORVANE_SANITIZE:-OFF}"
build="build/test-$( [ "$sanitize" = ON ] && echo asan || echo release )"
buildtype=Release
[ "$sanitize" = ON ] && buildtype=RelWithDebInfo

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$buildtype" -DKORVANE_SANITIZE="$sanitize" >/dev/null
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
