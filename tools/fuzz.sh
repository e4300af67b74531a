#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz in the sanitized build (clang,
# with AddressSanitizer and UndefinedBehaviorSanitizer; see
# tools/sanitized-build.sh) and runs each for SECONDS on its seed corpus.
#   bash tools/fuzz.sh [SECONDS] [TARGET...]
# SECONDS defaults to 20 (the CI run); TARGETs default to all of them, run
# side by side, as many at a time as there are cores. Only the targets and
# the libraries they link are built: after KORVANE_SANITIZE=ON tools/test.sh,
# nothing. New inputs the fuzzer finds go to build/fuzz/work/TARGET/corpus, a
# failing input to build/fuzz/work/TARGET/artifacts; a target stops at its
# first finding, and
# the script fails once all have run. KORVANE_FUZZ_SEEDS=ON first rewrites
# the seed corpora in tests/fuzz/corpus with korvane_fuzz_seeds.
# KORVANE_FUZZ_OPTIONS adds libFuzzer options (for example -max_len=65536 for
# longer inputs).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

seconds="${1:-20}"
[ $# -gt 0 ] && shift
all=(fuzz_chunk fuzz_midi fuzz_parametres fuzz_bank_file fuzz_tree_cache fuzz_renumerotation fuzz_control_maps
  fuzz_preferences fuzz_resources fuzz_http_answer fuzz_helper_messages fuzz_tar_image fuzz_confirm_file fuzz_midi_file)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")

source tools/sanitized-build.sh
cmake -S . -B "$sanitized_build" -G Ninja "${sanitized_options[@]}" >/dev/null
if [ "${KORVANE_FUZZ_SEEDS:-OFF}" = ON ]; then
  cmake --build "$sanitized_build" -j "$(nproc)" --target korvane_fuzz_seeds
  "$sanitized_build/tests/fuzz/korvane_fuzz_seeds" tests/fuzz/corpus
fi
cmake --build "$sanitized_build" -j "$(nproc)" --target "${targets[@]}"

# The targets keep their data roots in the temporary folder, and every save
# there is a durable replace (written, synced, renamed, folder synced): in
# memory the syncs cost nothing, where on a disk they took about half of each
# input's time.
fuzz_tmp=/dev/shm
[ -d "$fuzz_tmp" ] && [ -w "$fuzz_tmp" ] || fuzz_tmp="${TMPDIR:-/tmp}"

# What the runs learn and find stays apart from the build, one folder each.
work_root=build/fuzz/work

# A single allocation above the malloc limit is a finding: no reader may size
# a buffer from a count or length it read.
run_target() {
  local target=$1 work="$work_root/$1"
  mkdir -p "$work/corpus" "$work/artifacts"
  rm -f "$work/failed"
  TMPDIR="$fuzz_tmp" "$sanitized_build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 \
    -print_final_stats=1 ${KORVANE_FUZZ_OPTIONS:-} -artifact_prefix="$work/artifacts/" "$work/corpus" \
    "tests/fuzz/corpus/$target" >"$work/log" 2>&1 || touch "$work/failed"
}

# The targets run side by side, one per core, each for its SECONDS.
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
  echo "== $target: ${seconds} s"
  run_target "$target" &
done
wait

failed=0
for target in "${targets[@]}"; do
  work="$work_root/$target"
  echo "== $target"
  if [ -e "$work/failed" ]; then
    tail -n 60 "$work/log"
    echo "fuzz target $target failed; the input is in $work/artifacts" >&2
    failed=1
  else
    grep -E "^(stat::number_of_executed_units|stat::average_exec_per_sec|#[0-9]+.*DONE)" "$work/log" || true
  fi
done
exit "$failed"
