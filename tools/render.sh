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
# The plug-in's library goes to a fresh data root of its own: the first
# instance installs the factory bank there, and plays its first preset.
export KORVANE2_DATA_ROOT="$(mktemp -d)"
trap 'rm -rf "$KORVANE2_DATA_ROOT"' EXIT
line="$(build/release/tools/hote/korvane-hote build/release/plugins/Korvane2.so "$out")"
echo "$line"
peak="$(sed -n 's/.*peak \([0-9.]*\).*/\1/p' <<<"$line")"
awk -v p="${peak:-0}" 'BEGIN { exit !(p > 0.05) }' || { echo "FAIL: the phrase is silent (peak ${peak:-none})"; exit 1; }
