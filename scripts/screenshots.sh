#!/usr/bin/env bash
# screenshots.sh [folder]: builds the game's tests and writes the README's
# pictures (intro, menu, tutorial, an act of level 1, the finale, the
# report) from the full-length story scenario, played headless on the
# virtual clock at the game's own size. Default folder: docs/screenshots.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/docs/screenshots}")
mkdir -p "$out"
"$root/scripts/install-deps.sh"
ENGINE_TARGETS="--target test_story" "$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithAsserts
cd "$root/build/game"
SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_NO_SIGNAL_HANDLERS=1 GAME_SCREENSHOT_DIR="$out" \
  timeout -k 10 900 ./test_story --gtest_filter='WholeStoryTest.*'
ls "$out"
