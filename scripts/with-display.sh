#!/usr/bin/env bash
# with-display.sh <command...>: runs the command with an X display, starting a
# private Xvfb when none is set, and stops that server afterwards. The
# server picks a display number no other server holds, and only clients
# given its cookie (XAUTHORITY, set for the command) may connect: on a shared
# machine a display number is soon reused, and another process's windows or
# keys must not reach this one. The server never resets: one whose last
# client leaves starts over and meanwhile turns new clients away, which a
# program that probes before it connects (SDL does) meets on a busy machine.
# With XVFB_FBDIR naming a folder, the private
# server keeps its screen there as a file (Xvfb_screen0, in XWD form) that
# others can read while it runs.
set -euo pipefail
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
fbdir=()
if [ -n "${XVFB_FBDIR:-}" ]; then
  fbdir=(-fbdir "$XVFB_FBDIR")
fi
work=$(mktemp -d)
# An Xauthority entry for any address and display number (the number is
# known only once the server has picked it): family 0xffff, empty address
# and number, the cookie's name and 16 random bytes.
{
  printf '\377\377\000\000\000\000\000\022MIT-MAGIC-COOKIE-1\000\020'
  head -c 16 /dev/urandom
} >"$work/Xauthority"
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -auth "$work/Xauthority" -screen 0 1024x768x24 -nolisten tcp -noreset "${fbdir[@]}" \
  3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
xpid=$!
num=""
read -r num <"$work/displayfd" || true
if [ -z "$num" ]; then
  echo "with-display.sh: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  wait "$xpid" 2>/dev/null || true
  rm -rf "$work"
  exit 1
fi
export DISPLAY=":$num" XAUTHORITY="$work/Xauthority"
status=0
"$@" || status=$?
kill "$xpid" 2>/dev/null || true
wait "$xpid" 2>/dev/null || true
rm -rf "$work"
exit $status
