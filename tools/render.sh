#!/usr/bin/env bash
# Builds the renderer and plays the demonstration phrase into a WAV file.
# Usage: tools/render.sh [output.wav]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

out="${1:-korvane-phrase.wav}"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF -DKORVANE_BENCHMARKS=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target korvane-render
build/release/tools/render/korvane-render "$out"
