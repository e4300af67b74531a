#!/usr/bin/env bash
# Builds the tests where threads meet with ThreadSanitizer and runs them: the
# host's threads against the plug-in (audio with MIDI, automation, sample rate,
# loads, editor), the editor's controls and cable jacks against echoes and
# notes from another thread, the learn window against MIDI learnt on the audio
# thread, two instances on one preset tree (one changes it, the other selects
# and plays), one instance's toolbar against another's changes of that tree,
# the preset tree and preferences writer, the MIDI learn ring
# and control-map client, and the updater's
# workers. Any race report fails the run. The stress binary's cases run one
# process each, as many side by side as there are cores: few of its cases
# keep every core busy. KORVANE_JUCE_LIBRARY (set by CI) links a JUCE library
# another build compiled instead of compiling JUCE again.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

build=build/stress-tsan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" \
  -DKORVANE_TSAN=ON -DKORVANE_BENCHMARKS=OFF \
  "-DKORVANE_JUCE_LIBRARY=${KORVANE_JUCE_LIBRARY:-}" >/dev/null
cmake --build "$build" -j "$(nproc)" --target stress_tests korvane_enfant_bibliotheque korvane_presets_tests korvane_control_tests updatemanager_tests

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tools/tsan-suppressions.txt"
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT

# The preset library's crash-stress cases kill plug-in processes mid-change
# and check the files left: nothing there is a meeting of threads, and under
# ThreadSanitizer each case takes over ten minutes (about three with
# AddressSanitizer). The sanitized suite runs them at full strength.
threads_only="-*BibliothequeCrashStress.*:BibliothequeDemarrageStress.*"

# One process per case of the stress binary, as many at a time as there are
# cores, the longest first (by their times in the sanitized suite,
# tests/test-times.txt): a long case started last would leave the other cores
# idle at the end, as fixed shards did.
declare -A seconds_of=()
while read -r name _ cost; do
  [ "$name" = --- ] && break
  seconds_of[$name]=$cost
done <tests/test-times.txt
mapfile -t cases < <("$build/tests/stress_tests" --gtest_list_tests --gtest_filter="$threads_only" |
  awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }')
mapfile -t cases < <(for name in "${cases[@]}"; do echo "${seconds_of[$name]:-0} $name"; done | sort -rn -k1,1 | cut -d' ' -f2)
for name in "${cases[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
  log="$logs/${name//\//_}"
  { "$build/tests/stress_tests" --gtest_filter="$name" >"$log.log" 2>&1 || touch "$log.failed"; } &
done
wait

failed=0
for log in "$logs"/*.log; do
  name="$(basename "$log" .log)"
  echo "== stress_tests $name"
  cat "$log"
  if [ -e "$logs/$name.failed" ]; then
    echo "FAIL $name" >&2
    failed=1
  fi
done
[ "$failed" = 0 ]

# The updater's tests start its helper within a time limit: alone, as the
# other two binaries. Its staged install's crash case kills helper processes
# and checks the files left, as the preset library's do: it runs at full
# strength in the sanitized suite, and here took half the binary's time.
"$build/tests/korvane_presets_tests" --gtest_filter='*Stress*'
"$build/tests/korvane_control_tests" --gtest_filter='ControlLearnStress*'
"$build/tests/updatemanager/updatemanager_tests" --gtest_filter='-StagedInstall.AHelperKilledAtAnyPointLeavesTheOldInstallOrTheNew'
