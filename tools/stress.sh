#!/usr/bin/env bash
# Builds the tests where threads meet with ThreadSanitizer and runs them: the
# host's threads against the plug-in (audio with MIDI, automation, sample rate,
# loads, editor), the editor's controls and cable jacks against echoes and
# notes from another thread, the learn window against MIDI learnt on the audio
# thread, two instances on one preset tree (one changes it, the other selects
# and plays), one instance's toolbar against another's changes of that tree,
# the preset tree and preferences writer, plug-in processes sharing one
# preset library or killed in the middle of a change of it (many rounds,
# their counts printed), the MIDI learn ring
# and control-map client, and the updater's
# workers. Any race report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

build=build/stress-tsan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" \
  -DKORVANE_TSAN=ON -DKORVANE_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target stress_tests korvane_enfant_bibliotheque korvane_presets_tests korvane_control_tests updatemanager_tests

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tools/tsan-suppressions.txt"
"$build/tests/stress_tests"
"$build/tests/korvane_presets_tests" --gtest_filter='*Stress*'
"$build/tests/korvane_control_tests" --gtest_filter='ControlLearnStress*'
"$build/tests/updatemanager/updatemanager_tests"
