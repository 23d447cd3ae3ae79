#!/usr/bin/env bash
# fuzz-smoke.sh <fuzz build dir>: runs every fuzz target briefly from its
# seeds, ENGINE_JOBS of them at a time (default: all cores), FUZZ_SECONDS
# each (default 5: in a run of 15 every target but one had reached 93 % or
# more of its final coverage by then; a target whose seeds take longer runs
# all of them first). Longer runs by hand: FUZZ_SECONDS=600.
#
# The limits count what a run does, not how busy the machine is. Each input
# (a seed or a mutation) has INPUT_SECONDS (default 300), and libFuzzer
# itself reports one that takes longer as a hang, with the input. The
# slowest inputs seen (a script that spends its whole budget making copies)
# need some 11 s of processor time in the sanitised build, so the limit
# holds on a machine loaded six times its cores, where a run gets a seventh
# of a core. The process as a whole is stopped if it is still there
# FUZZ_SECONDS + INPUT_SECONDS + 60 after its seeds have been read (the last
# input begun may take its whole limit): however many seeds there are and
# however long they take, each is bounded on its own.
#
# For the script's own test (tests/scripts/): FUZZ_MARGIN_SECONDS stands for
# that minute, and FUZZ_CORPUS_DIR for the folder of seeds (fuzz/corpus).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
seconds=${FUZZ_SECONDS:-5}
input_seconds=${INPUT_SECONDS:-300}
margin_seconds=${FUZZ_MARGIN_SECONDS:-60}
corpus=${FUZZ_CORPUS_DIR:-$root/fuzz/corpus}
jobs=${ENGINE_JOBS:-$(nproc)}
results=$(mktemp -d)

# watch <pid> <log> <seed count>: waits for the fuzzer, and stops it once it
# outlives its limit; returns its status.
watch() {
  local pid=$1 log=$2 seeds=$3
  local start=$SECONDS inited=0
  # Before the seeds have been read: one input's limit for each seed, the
  # empty input libFuzzer adds, and the start.
  local limit=$((input_seconds * (seeds + 2)))
  while kill -0 "$pid" 2>/dev/null; do
    if [ "$inited" = 0 ] && grep -qE '^#[0-9]+[[:space:]]+INITED' "$log"; then
      inited=1
      limit=$((SECONDS - start + seconds + input_seconds + margin_seconds))
    fi
    if [ $((SECONDS - start)) -ge "$limit" ]; then
      echo "fuzz-smoke.sh: still running after $((SECONDS - start)) s (seeds read: $inited); stopped" >>"$log"
      kill -KILL "$pid" 2>/dev/null
      break
    fi
    sleep 1
  done
  # (The shell's own note of a stopped run would only repeat the log's.)
  wait "$pid" 2>/dev/null
}

run_one() { # run_one <fuzz program>: its log and status land in $results
  local bin=$1 name work
  name=$(basename "$bin"); name=${name#fuzz_}
  work=$(mktemp -d)
  local seeds="$corpus/$name"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$work"/
  # libFuzzer cuts inputs at 1 MB unless told otherwise: the save of the play
  # level, a seed of its own, is larger.
  local options=()
  [ "$name" = SaveGame ] && options=(-max_len=4194304)
  local log="$results/$name.log"
  # intercept_tls_get_addr=0: the leak checker's own crash, tests/support/LeakCheck.cpp.
  ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null \
    "$bin" -max_total_time="$seconds" -timeout="$input_seconds" -rss_limit_mb=2048 \
    -print_final_stats=0 "${options[@]}" "$work" >"$log" 2>&1 &
  watch $! "$log" "$(find "$work" -type f | wc -l)"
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
