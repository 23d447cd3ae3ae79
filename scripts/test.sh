#!/usr/bin/env bash
# Builds and runs every test: the normal build, then ASan+UBSan over all
# tests, then ThreadSanitizer over the threaded subsystems, then a short run
# of every fuzz target. Warnings are errors in every build here.
# ENGINE_JOBS caps the parallel compiles, tests and fuzz runs (default: all
# cores); each step's wall and CPU time is printed at the end.
# Exits non-zero on any failure.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" || exit 1
jobs=${ENGINE_JOBS:-$(nproc)}
failed_steps=()
total_passed=0
total_failed=0
total_skipped=0
suites_passed=0
suites_failed=0

# ctest runs one GoogleTest suite per test process; each process leaves its
# counts of passed, failed and skipped tests in the tally folder (tests/support/
# TestMain.cpp). A suite whose process died before the end left none: ctest
# counts it as failed.
# Every suite has a time limit of its own (cmake/ListTestSuites.cmake, the
# story's in tests/CMakeLists.txt). The limit on the whole run is a net for a
# hang outside them: the largest run, the sanitised one, needs some 1000 s of
# processor time, about an hour on two cores loaded six times over (a test
# gets a seventh of a core); the net is two hours.
run_ctest() { # run_ctest <build dir> [ctest args...]
  local dir=$1; shift
  local log tally
  log=$(mktemp)
  tally=$(mktemp -d)
  (cd "$dir" && ENGINE_TEST_TALLY_DIR=$tally timeout -k 10 7200 "$root/scripts/with-display.sh" \
      ctest --output-on-failure --timeout 300 -j "$jobs" "$@") 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  local line
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  if [ -n "$line" ]; then
    local nfail ntotal
    nfail=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
    ntotal=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$line")
    suites_passed=$((suites_passed + ntotal - nfail))
    suites_failed=$((suites_failed + nfail))
  fi
  local counts
  read -r -a counts < <(find "$tally" -type f -exec cat {} + | awk '{p += $1; f += $2; s += $3} END {print p + 0, f + 0, s + 0}')
  total_passed=$((total_passed + counts[0]))
  total_failed=$((total_failed + counts[1]))
  total_skipped=$((total_skipped + counts[2]))
  rm -rf "$log" "$tally"
  return "$rc"
}

# CPU seconds (user+sys) of this shell's finished children so far: a step's
# cost on a loaded or smaller machine, which its wall time does not show.
children_cpu() {
  local stat
  read -r -a stat <"/proc/$$/stat"
  echo $(((stat[15] + stat[16]) / $(getconf CLK_TCK)))
}
step_times=()

step() { # step <name> <command...>
  local name=$1; shift
  echo "=== $name"
  local start=$SECONDS cpu
  cpu=$(children_cpu)
  if ! "$@"; then
    failed_steps+=("$name")
  fi
  step_times+=("$(printf '%6ds wall %6ds cpu  %s' $((SECONDS - start)) $(($(children_cpu) - cpu)) "$name")")
}

# Every build here compiles in unity units (each library and each test program
# one unit): built from scratch, that is about half the compile time of one
# unit per file. Editing in build/ afterwards: -DENGINE_UNITY=OFF.
step "build (release with assertions)" "$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithAsserts \
  -DENGINE_WERROR=ON -DENGINE_UNITY=ON
step "tests (release with assertions)" run_ctest "$root/build"

# ASan+UBSan and the fuzz targets come from one clang build: the engine
# carries the fuzzers' coverage hooks, the tests run on it sanitised, and the
# fuzz programs link libFuzzer on the same libraries.
step "build (ASan+UBSan, clang, with the fuzz targets)" "$root/scripts/build.sh" "$root/build-asan" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DENGINE_WERROR=ON -DENGINE_FUZZ=ON -DENGINE_DIRECT_ALLOC=ON \
  -DENGINE_BENCH=OFF -DCMAKE_CXX_FLAGS=-O1
step "tests (ASan+UBSan)" run_ctest "$root/build-asan"

# ThreadSanitizer: only the subsystems that start threads, and the core
# tests (the allocator's thread caches).
tsan() {
  cmake -S "$root" -B "$root/build-tsan" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DENGINE_SANITIZE=thread -DENGINE_WERROR=ON \
    -DENGINE_DIRECT_ALLOC=ON -DENGINE_BENCH=OFF -DCMAKE_CXX_FLAGS=-O1 >/dev/null || return 1
  local targets
  targets=$(ninja -C "$root/build-tsan" -t targets all | grep -oE '^test_(foundation_core|foundation_pal|sound|network|framework):' | tr -d ':' | sort -u)
  [ -n "$targets" ] || return 0
  cmake --build "$root/build-tsan" -j "$jobs" --target $targets || return 1
  run_ctest "$root/build-tsan" -L '^(core|pal|sound|network)$' || return 1
  # The framework's networked objects and games in a session (the only
  # framework tests this build compiles: tests/CMakeLists.txt).
  run_ctest "$root/build-tsan" -L '^framework$' \
    -R '^(Network[A-Za-z]*Test|TwoGamesTest|ScriptValues)$'
}
step "ThreadSanitizer (core, pal, sound, network, networked game objects)" tsan

if [ -d "$root/fuzz" ]; then
  step "fuzz targets (a short run of each)" "$root/scripts/fuzz-smoke.sh" "$root/build-asan"
fi

echo
printf '%s\n' "${step_times[@]}"
echo "tests: $total_passed passed, $total_skipped skipped, $total_failed failed (test suites: $suites_passed passed, $suites_failed failed)"
if [ ${#failed_steps[@]} -ne 0 ]; then
  printf 'FAILED step: %s\n' "${failed_steps[@]}"
  exit 1
fi
echo "all steps passed"
