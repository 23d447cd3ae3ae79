#!/usr/bin/env bash
# run-executable.sh <program>: starts the game on the current X display from
# its own folder, waits for its window, lets it run a few seconds, stops it
# through its process id and reports what it saw and the exit status.
set -u
program=$1
cd "$(dirname "$program")"
# The real video driver and SDL's own signal handling, whatever the test
# environment set.
unset SDL_VIDEODRIVER SDL_NO_SIGNAL_HANDLERS
"$program" >/dev/null 2>&1 &
pid=$!
# Generous limits: on a loaded machine the start (window, OpenGL, the intro's
# images) can take many seconds.
title=""
for _ in $(seq 1 600); do
  window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
  [ -n "$window" ] && title=$(xdotool getwindowname "$window" 2>/dev/null) && [ -n "$title" ] && break
  sleep 0.1
done
echo "window $title"
if [ -n "$window" ]; then
  eval "$(xdotool getwindowgeometry --shell "$window" 2>/dev/null)"
  echo "size ${WIDTH:-?} ${HEIGHT:-?}"
fi
sleep 3
if kill -0 "$pid" 2>/dev/null; then echo "running yes"; else echo "running no"; fi
kill -TERM "$pid" 2>/dev/null
# A game that does not end within a minute is killed and reported so.
for _ in $(seq 1 600); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  kill -KILL "$pid" 2>/dev/null
  echo "stuck"
fi
status=0
wait "$pid" || status=$?
echo "exit $status"
