#!/usr/bin/env bash
# with-display.sh <command...>: runs the command with an X display, starting a
# private Xvfb when none is set, and stops that server afterwards.
set -euo pipefail
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xpid=$!
read -r num <"$fifo"
rm -f "$fifo"
export DISPLAY=":$num"
status=0
"$@" || status=$?
kill "$xpid" 2>/dev/null || true
wait "$xpid" 2>/dev/null || true
exit $status
