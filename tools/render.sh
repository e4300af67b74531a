#!/usr/bin/env bash
# Builds the instrument plug-in and our test host, and plays a phrase through
# the plug-in's shared object into a WAV file, as a host would.
# Usage: tools/render.sh [output.wav]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

out="${1:-korvane-phrase.wav}"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF -DKORVANE_BENCHMARKS=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target korvane2 korvane-hote
# A new instance holds the first preset. Until the factory bank exists that
# is the default patch, which has no cable plugged: one cable from
# oscillator 1 to the amplifier and the amplifier's level make it sound.
build/release/tools/hote/korvane-hote build/release/plugins/Korvane2.so "$out" --set 660=0,699=77,6=0.8
