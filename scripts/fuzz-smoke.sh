#!/usr/bin/env bash
# fuzz-smoke.sh <fuzz build dir>: runs every fuzz target briefly from its
# seeds, ENGINE_JOBS of them at a time (default: all cores), FUZZ_SECONDS
# each (default 5: in a run of 15 every target but one had reached 93 % or
# more of its final coverage by then; the slow script target always runs all
# its seeds first). Longer runs by hand: FUZZ_SECONDS=600.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
seconds=${FUZZ_SECONDS:-5}
jobs=${ENGINE_JOBS:-$(nproc)}
results=$(mktemp -d)

run_one() { # run_one <fuzz program>: its log and status land in $results
  local bin=$1 name work
  name=$(basename "$bin"); name=${name#fuzz_}
  work=$(mktemp -d)
  local seeds="$root/fuzz/corpus/$name"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$work"/
  # libFuzzer cuts inputs at 1 MB unless told otherwise: the save of the play
  # level, a seed of its own, is larger.
  local options=()
  [ "$name" = SaveGame ] && options=(-max_len=4194304)
  ASAN_OPTIONS=detect_leaks=1 SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null \
    timeout -k 10 $((seconds + 60)) "$bin" -max_total_time="$seconds" -rss_limit_mb=2048 \
    -print_final_stats=0 "${options[@]}" "$work" >"$results/$name.log" 2>&1
  echo $? >"$results/$name.status"
  rm -rf "$work"
}

running=0
for bin in "$dir"/fuzz/fuzz_*; do
  [ -x "$bin" ] || continue
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  run_one "$bin" &
  running=$((running + 1))
done
wait

status=0
for log in "$results"/*.log; do
  [ -e "$log" ] || continue
  name=$(basename "$log" .log)
  echo "--- $name (${seconds}s)"
  if [ "$(cat "$results/$name.status")" != 0 ]; then
    tail -n 40 "$log"
    status=1
  else
    tail -n 1 "$log"
  fi
done
rm -rf "$results"
exit $status
