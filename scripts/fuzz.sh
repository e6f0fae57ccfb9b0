#!/usr/bin/env bash
# Builds the file loaders' libFuzzer harnesses (the `fuzz` preset, with clang) and runs each
# for SECONDS on its committed seeds, fuzz/corpus/NAME/. What a run learns goes to
# build/fuzz/corpus/NAME/ (kept for the next run), a crashing input to build/fuzz/artifacts/.
# Prints each harness's executions and fails when any harness finds a fault.
#
#   scripts/fuzz.sh [SECONDS] [NAME...]     default: 600 seconds each, every harness
#   FUZZ_JOBS=N                             harnesses run at once (default 4)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
harnesses=("$@")
if ((${#harnesses[@]} == 0)); then
  harnesses=(scene scene_run template script prefs link_settings wav vorbis png font atlas material shader)
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${FUZZ_JOBS:-4}"

out=build/fuzz
mkdir -p "$out/artifacts" "$out/logs"
run_one() {
  local name=$1 seconds=$2 out=$3
  local dict=() max_len=16384
  case $name in scene | scene_run | template | prefs | link_settings | atlas | material) dict=(-dict=fuzz/json.dict) ;; esac
  # The game's font and main-game scene are larger than the other seeds.
  case $name in font) max_len=65536 ;; scene_run) max_len=32768 ;; esac
  mkdir -p "$out/corpus/$name"
  # The first folder takes what the run learns; the committed seeds are only read.
  "$out/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
    -print_final_stats=1 "${dict[@]}" -artifact_prefix="$out/artifacts/$name-" \
    "$out/corpus/$name" "fuzz/corpus/$name" >"$out/logs/$name.log" 2>&1
}
export -f run_one

status=0
printf '%s\n' "${harnesses[@]}" | xargs -P "${FUZZ_JOBS:-4}" -I{} bash -c "run_one {} $seconds $out" || status=1

for name in "${harnesses[@]}"; do
  log=$out/logs/$name.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  if grep -q -E '^==[0-9]+==ERROR|^SUMMARY: |deadly signal|Test unit written to' "$log"; then
    echo "fuzz $name: FAULT after ${runs:-?} runs; see $log"
    grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -5
    status=1
  else
    echo "fuzz $name: ${runs:-?} runs in ${seconds} s (${rate:-?}/s), no fault"
  fi
done
exit $status
