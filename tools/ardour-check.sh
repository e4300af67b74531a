#!/usr/bin/env bash
# Plays both plug-in builds in a host nobody here wrote: Ardour 7, headless.
# For each build: Ardour's VST scanner indexes it; a session gets a MIDI
# track with a note generator, the plug-in and a peak meter; the plug-in's
# state in the session is replaced by a chunk (saved by our own host) of a
# patch that sounds; Ardour loads the session (setChunk), runs it and saves
# it again (getChunk): the chunk must come back byte for byte, and the
# instrument must have played the notes (the meter sees sound). Ardour gives
# MIDI to instruments only, so the effect build is not asked to sound.
# Usage: tools/ardour-check.sh [build-dir]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

build="${1:-build/release}"
# KORVANE_JUCE_LIBRARY (set by CI on two cores) links the JUCE library the
# sanitized build compiled (optimised at -O2, not -O3) instead of compiling
# JUCE once more for this check.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF -DKORVANE_BENCHMARKS=OFF \
  "-DKORVANE_JUCE_LIBRARY=${KORVANE_JUCE_LIBRARY:-}" >/dev/null
cmake --build "$build" -j "$(nproc)" --target korvane2 korvane2_efx korvane-hote

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Ardour keeps its cache and configuration under HOME, the plug-in its
# library under its data root: private ones.
export HOME="$work/home" KORVANE2_DATA_ROOT="$work/data" LXVST_PATH="$work/vst" LD_LIBRARY_PATH="/usr/lib/ardour7${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
mkdir -p "$HOME/.config/ardour7/scripts" "$LXVST_PATH"
cp tools/ardour/scripts/*.lua "$HOME/.config/ardour7/scripts/"
# Installed as the README tells a player to: the build's own install step.
cmake --install "$build" --prefix "$LXVST_PATH" >/dev/null
# Ardour trusts its scan cache only when the plug-in file is older than the
# cache entry, and file times are kept in whole seconds here: a copy made in
# the same second as the scan would be scanned again, and dropped, inside the
# session tool.
touch -d "1 hour ago" "$LXVST_PATH/Korvane2.so" "$LXVST_PATH/Korvane2 Efx.so"

# A new instance holds the first factory preset, which sounds.
"$build/tools/hote/korvane-hote" "$LXVST_PATH/Korvane2.so" "$work/chunk.wav" \
  --notes 0:60:100:0.05 --tail 0 --save-chunk "$work/sound.chunk" >/dev/null
chunk="$(base64 -w0 "$work/sound.chunk")"

status=0
for name in "Korvane2" "Korvane2 Efx"; do
  scan="$(/usr/lib/ardour7/ardour-vst-scanner -f "$LXVST_PATH/$name.so" 2>&1 || true)"
  grep -q "Found Plugin: .* $name\$" <<<"$scan" || { echo "$scan"; echo "FAIL $name: the scanner does not find it"; status=1; continue; }
  export KORVANE_SESSION="$work/session-${name// /_}" KORVANE_GREFFON="$name"
  timeout 120 ardour7-lua tools/ardour/CreeSession.lua >"$work/cree.log" 2>&1 \
    || { cat "$work/cree.log"; echo "FAIL $name: session not created"; status=1; continue; }
  session="$KORVANE_SESSION/korvane.ardour"
  sed -i "s|<chunk program=\"0\">[^<]*</chunk>|<chunk program=\"0\">$chunk</chunk>|" "$session"
  grep -q "$chunk" "$session" || { echo "FAIL $name: no plug-in state in the session"; status=1; continue; }
  timeout 120 ardour7-lua tools/ardour/JoueSession.lua >"$work/joue.log" 2>&1 \
    || { cat "$work/joue.log"; echo "FAIL $name: session not played"; status=1; continue; }
  peak="$(sed -n 's/^peak //p' "$work/joue.log")"
  saved="$(sed -n 's|.*<chunk program="0">\([^<]*\)</chunk>.*|\1|p' "$session")"
  if [ "$name" = "Korvane2" ] && ! awk -v p="${peak:-0}" 'BEGIN { exit !(p > 0.05) }'; then
    echo "FAIL $name: silent in the host (peak ${peak:-none})"; status=1
  elif [ "$saved" != "$chunk" ]; then
    echo "FAIL $name: the chunk did not come back unchanged"; status=1
  else
    echo "ok   $name: scanned, loaded, ran (peak $peak), chunk round trip"
  fi
done
exit $status
