#!/usr/bin/env bash
# fuzz-smoke-test.sh <fuzz-smoke.sh> [<a fuzz program that leaks>]: runs the
# fuzz smoke as the test command does (on a build folder's fuzz/fuzz_*
# programs), on stand-in programs that behave as libFuzzer's do: they read
# their seeds, print libFuzzer's start line ("#<runs>", a tab, "INITED ...")
# once the seeds are read, then fuzz and end, end with a fault, or hang.
# With an input's limit of 8 s, a run may take 8 s a seed and 16 s more to
# read its seeds, and FUZZ_SECONDS (3) + 8 + the margin (2) = 13 s once they
# are read; the whole test takes some 34 s. Beside them, a run of its own
# keeps the margin's default (a minute) for a stand-in that needs more than a
# few seconds of it. Given a real fuzz program that loses a block at every
# input (a build of the fuzz targets makes one), the smoke runs it among the
# stand-ins and must fail it for its leak.
#
# Every stand-in's timing keeps 4 s or more from the limit that would flip
# its verdict, and a loaded machine only makes a stand-in slower, on the
# side of the verdict the watcher must give: what must be stopped hangs for
# an hour, what must end ends well inside its limit.
set -uo pipefail
smoke=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
leaking=${2:-}
work=$(mktemp -d)
build=$work/build
default_build=$work/build-default
corpus=$work/corpus
pids=$work/pids
mkdir -p "$build/fuzz" "$default_build/fuzz" "$corpus" "$pids"
failures=0

# The stand-ins still there (a watcher that failed to stop one) end with the
# test, each by the id it wrote.
# shellcheck disable=SC2317 # (the trap runs it)
cleanup() {
  local file pid
  for file in "$pids"/*; do
    [ -e "$file" ] || continue
    pid=$(cat "$file")
    if grep -q '^sleep' "/proc/$pid/cmdline" 2>/dev/null; then
      kill -KILL "$pid" 2>/dev/null
    fi
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# Ends the test; the test command counts the tests each test process passed
# and failed (tests/support/TestMain.cpp), this one a test.
finish() {
  if [ -n "${ENGINE_TEST_TALLY_DIR:-}" ]; then
    echo "$((failures == 0 ? 1 : 0)) $((failures == 0 ? 0 : 1)) 0" >"$ENGINE_TEST_TALLY_DIR/$$"
  fi
  if [ "$failures" != 0 ]; then
    exit 1
  fi
  echo "fuzz-smoke-test.sh: passed"
  exit 0
}

# stand_in <name> <seed count> <body> [<build folder>]: a fuzz program (in
# $build unless another folder is given) whose body runs once it has checked
# its options and counted its seeds (a folder of them is made under the
# corpus when there are any). The body may use:
#   read_seeds <seconds>   reads every seed, taking that long in all
#   inited                 prints the start line libFuzzer prints then
#   pulse                  prints a line of libFuzzer's while it fuzzes
#   done_fuzzing           prints libFuzzer's last lines and ends
#   hang                   never ends (an hour)
stand_in() {
  local name=$1 count=$2 body=$3 into=${4:-$build} i
  if [ "$count" -gt 0 ]; then
    mkdir -p "$corpus/$name"
    for ((i = 1; i <= count; ++i)); do
      echo "seed $i of $name" >"$corpus/$name/seed$i"
    done
  fi
  cat >"$into/fuzz/fuzz_$name" <<EOF
#!/usr/bin/env bash
echo \$\$ >"$pids/$name"
options=" \$* "
for option in -max_total_time=3 -timeout=8; do
  if [[ "\$options" != *" \$option "* ]]; then
    echo "stand-in: no \$option among: \$*"
    exit 2
  fi
done
dir=\${!#}
seeds=\$(find "\$dir" -type f | wc -l)
if [ "\$seeds" != $count ]; then
  echo "stand-in: \$seeds seeds in \$dir, not $count"
  exit 2
fi
echo "INFO: Seed: 1234"
echo "INFO:        \$seeds files found in \$dir"
read_seeds() { sleep "\$1"; cat "\$dir"/* >/dev/null 2>&1; }
inited() { printf '#%d\tINITED cov: 12 ft: 14 corp: %d/40b exec/s: 0 rss: 30Mb\n' \$((seeds + 1)) \$((seeds + 1)); }
pulse() { printf '#%d\tpulse  cov: 12 ft: 14 corp: 2/40b lim: 4 exec/s: 100 rss: 30Mb\n' 512; }
done_fuzzing() {
  printf '#%d\tDONE   cov: 12 ft: 14 corp: 2/40b lim: 4 exec/s: 100 rss: 30Mb\n' 1000
  echo "Done 1000 runs in 3 second(s)"
  exit 0
}
hang() { exec sleep 3600; }
$body
EOF
  chmod +x "$into/fuzz/fuzz_$name"
}

# Reads its seeds at once and ends.
stand_in Quick 2 'read_seeds 0; inited; done_fuzzing'
# Has no seeds, and takes 12 s to start: more than one input's limit, less
# than the two it has (the empty input libFuzzer adds, and the start).
stand_in NoSeeds 0 'sleep 12; inited; done_fuzzing'
# Reads its one seed in 20 s: longer than a run's limit once the seeds are
# read (13 s), and than two inputs' limits (16 s), shorter than its three
# (24 s). Then it fuzzes 2 s and ends.
stand_in SlowSeeds 1 'read_seeds 20; inited; sleep 2; done_fuzzing'
# Hangs before its seeds are read.
stand_in HangsBeforeItsSeeds 1 'echo "INFO: Loaded 1 modules"; hang'
# Reads its seed as slowly, fuzzes 8 s (a line at the end) and hangs: the
# line shows it was let run 8 s of the 13 its seeds being read gave it, and
# past the 24 s from its start that it had before.
stand_in SlowSeedsThenHangs 1 'read_seeds 20; inited; sleep 8; pulse; hang'
# Finds a fault and ends with libFuzzer's status for one.
stand_in FindsAFault 1 'read_seeds 0; inited; echo "==1== ERROR: libFuzzer: deadly signal"; exit 1'

# Fuzzes 3 s, its last input takes its whole limit (8 s), and its end (the
# leak check, on a loaded machine) takes 12 s more: 23 s once its seeds are
# read, 4 s past FUZZ_SECONDS + INPUT_SECONDS + 6 and well within the minute
# the margin's default gives.
stand_in LastInputTakesItsLimit 1 'read_seeds 0; inited; sleep 3; pulse; sleep 8; sleep 12; done_fuzzing' \
  "$default_build"

# The real program that leaks, beside the stand-ins.
if [ -n "$leaking" ]; then
  cp "$leaking" "$build/fuzz/fuzz_Leaks"
fi

# The margin as the test command leaves it, in a run of its own that ends
# (some 23 s) before the others.
(cd "$work" && env -u FUZZ_MARGIN_SECONDS ENGINE_JOBS=1 FUZZ_SECONDS=3 INPUT_SECONDS=8 FUZZ_CORPUS_DIR="$corpus" \
  timeout -k 5 90 "$smoke" "$default_build" >"$work/default.out" 2>&1
  echo $? >"$work/default.status") &
default_run=$!

# All at once, as a folder of the test command's build. The smoke itself has
# a limit, far past its 34 s, so that a watcher that stops nothing fails the
# test instead of hanging it.
output=$(cd "$work" && ENGINE_JOBS=6 FUZZ_SECONDS=3 INPUT_SECONDS=8 FUZZ_MARGIN_SECONDS=2 \
  FUZZ_CORPUS_DIR="$corpus" timeout -k 5 90 "$smoke" "$build" 2>&1)
status=$?
wait "$default_run"
echo "$output"
echo "--- (status $status)"
default_output=$(cat "$work/default.out")
echo "$default_output"
echo "--- (status $(cat "$work/default.status"), with the margin's default)"
if [ "$(cat "$work/default.status")" != 0 ]; then
  fail "the fuzz smoke with the margin's default ended with $(cat "$work/default.status"), not 0"
fi
if [ "$status" = 124 ] || [ "$status" = 137 ]; then
  fail "the fuzz smoke was still running after 90 s: a hung run was not stopped"
  finish
elif [ "$status" != 1 ]; then
  fail "the fuzz smoke ended with $status, not 1 (some runs failed)"
fi

# What the smoke printed under "--- <name> (3s)": the last line of a run that
# passed, the end of the log of one that failed.
section() {
  awk -v name="$1" '/^--- / { inside = ($2 == name); next } inside' <<<"$output"$'\n'"$default_output"
}

# expect_passed <name>: its one line is the stand-in's last.
expect_passed() {
  local text
  text=$(section "$1")
  if [ "$text" != "Done 1000 runs in 3 second(s)" ]; then
    fail "$1 did not pass; the smoke printed: ${text:-nothing}"
  fi
}

# expect_failed <name> [<seeds read: 0 or 1>]: the end of its log is shown
# (from its first line), and, with a second word, the watcher's note that it
# stopped the run, and whether the seeds had been read.
expect_failed() {
  local text
  text=$(section "$1")
  if ! grep -q '^INFO: Seed: 1234$' <<<"$text"; then
    fail "$1 was not reported as failed; the smoke printed: ${text:-nothing}"
  elif [ $# = 1 ] && grep -q '; stopped$' <<<"$text"; then
    fail "$1 was stopped, though it ended by itself: $text"
  elif [ $# = 2 ] && ! grep -qE "^fuzz-smoke.sh: still running after [0-9]+ s \(seeds read: $2\); stopped$" <<<"$text"; then
    fail "$1 was not reported as stopped with its seeds read: $2; the smoke printed: $text"
  fi
}

expect_passed Quick
expect_passed NoSeeds
expect_passed SlowSeeds
expect_failed HangsBeforeItsSeeds 0
expect_failed SlowSeedsThenHangs 1
if ! grep -q $'^#512\tpulse ' <<<"$(section SlowSeedsThenHangs)"; then
  fail "SlowSeedsThenHangs was stopped before it had fuzzed 8 s: $(section SlowSeedsThenHangs)"
fi
expect_failed FindsAFault
expect_passed LastInputTakesItsLimit
if [ -n "$leaking" ] && ! grep -qE '^SUMMARY: AddressSanitizer: [0-9]+ byte\(s\) leaked' <<<"$(section Leaks)"; then
  fail "a fuzz program that leaks was not failed for its leak; the smoke printed: $(section Leaks)"
fi

finish
