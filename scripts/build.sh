#!/usr/bin/env bash
# build.sh <build dir> [cmake options...]: configure (once) and build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
jobs=${ENGINE_JOBS:-$(nproc)}
# Configure on the first run; later runs apply the options given again (an
# existing build directory keeps its other settings).
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja "$@"
elif [ $# -gt 0 ]; then
  cmake "$dir" "$@" >/dev/null
fi
cmake --build "$dir" -j "$jobs" ${ENGINE_TARGETS:-}
