#!/usr/bin/env bash
# with-display.sh <command...>: runs the command with an X display, starting a
# private Xvfb when none is set, and stops that server afterwards. With
# XVFB_FBDIR naming a folder, the private server keeps its screen there as a
# file (Xvfb_screen0, in XWD form) that others can read while it runs.
set -euo pipefail
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
fbdir=()
if [ -n "${XVFB_FBDIR:-}" ]; then
  fbdir=(-fbdir "$XVFB_FBDIR")
fi
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp "${fbdir[@]}" 3>"$fifo" >/dev/null 2>&1 &
xpid=$!
read -r num <"$fifo"
rm -f "$fifo"
export DISPLAY=":$num"
status=0
"$@" || status=$?
kill "$xpid" 2>/dev/null || true
wait "$xpid" 2>/dev/null || true
exit $status
