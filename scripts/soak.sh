#!/usr/bin/env bash
# soak.sh [seconds] [seed]: builds the game's tests with AddressSanitizer
# (build-asan) and plays the game from the intro with random keyboard and
# mouse input for the time given (30 minutes unless set), checking for leaks
# at the end. Not part of scripts/test.sh: it takes too long for CI.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-1800}
"$root/scripts/install-deps.sh"
ENGINE_TARGETS="--target test_game" "$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug \
  -DENGINE_SANITIZE=address -DENGINE_DIRECT_ALLOC=ON -DENGINE_BENCH=OFF -DCMAKE_CXX_FLAGS=-O1
cd "$root/build-asan/game"
export SDL_VIDEODRIVER=offscreen SDL_NO_SIGNAL_HANDLERS=1
# No sound device: OpenAL's own threads keep blocks the leak check would list.
export ALSOFT_DRIVERS=no-such-backend
# intercept_tls_get_addr=0: the leak checker's own crash, tests/support/LeakCheck.cpp.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SOAK_SECONDS=$seconds
if [ $# -ge 2 ]; then export SOAK_SEED=$2; fi
exec timeout -k 10 $((seconds + 600)) ./test_game --gtest_also_run_disabled_tests \
  --gtest_filter='DISABLED_GameSoak.*'
