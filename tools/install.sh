#!/usr/bin/env bash
# Builds both plug-ins in Release and copies them into a VST folder of the
# user's, where Linux hosts look for them; no root needed.
# Usage: tools/install.sh [DIR]   (default ~/.vst)
# The build's Debian packages must be there already (tools/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

folder="${1:-$HOME/.vst}"
build=build/release
# The same build folder and options as tools/render.sh and tools/ardour-check.sh.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF -DKORVANE_BENCHMARKS=OFF \
  "-DKORVANE_JUCE_LIBRARY=${KORVANE_JUCE_LIBRARY:-}" >/dev/null
cmake --build "$build" -j "$(nproc)" --target korvane2 korvane2_efx
# The folder is given on every install: a build folder configured before the
# install rule existed keeps /usr/local as its default.
cmake --install "$build" --prefix "$folder"
