#!/usr/bin/env bash
# fuzz-smoke.sh <fuzz build dir>: runs every fuzz target briefly from its seeds.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
seconds=${FUZZ_SECONDS:-15}
status=0
for bin in "$dir"/fuzz/fuzz_*; do
  [ -x "$bin" ] || continue
  name=$(basename "$bin"); name=${name#fuzz_}
  work=$(mktemp -d)
  seeds="$root/fuzz/corpus/$name"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$work"/
  echo "--- $name (${seconds}s)"
  if ! ASAN_OPTIONS=detect_leaks=1 SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null \
       timeout -k 10 $((seconds + 60)) "$bin" -max_total_time="$seconds" -rss_limit_mb=2048 \
       -print_final_stats=0 "$work" >"$work.log" 2>&1; then
    tail -n 40 "$work.log"
    status=1
  else
    tail -n 1 "$work.log"
  fi
  rm -rf "$work" "$work.log"
done
exit $status
