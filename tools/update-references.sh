#!/usr/bin/env bash
# Renews the stored screen images the editor's image tests compare with
# (tests/references/), from a release build. Run it only when a change of
# the editor's look is meant; review the new images before committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target korvaner_tests
KORVANE_UPDATE_REFERENCES=1 "$build/tests/korvaner_tests" --gtest_filter='*Images*'
git status --short tests/references
