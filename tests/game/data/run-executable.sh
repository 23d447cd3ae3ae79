#!/usr/bin/env bash
# run-executable.sh <program> <screen folder>: starts the game on the current
# X display from its own folder, waits for its window and the intro, presses
# Enter to skip to the menu, waits for the menu, stops the game through its
# process id and reports what it saw and the exit status. The screen folder
# is where the X server keeps its screen (Xvfb -fbdir): the frames judged to
# be the intro and the menu are copied there as intro.xwd and menu.xwd.
set -u
program=$1
screens=$2
screen=$screens/Xvfb_screen0
cd "$(dirname "$program")"
# The real video driver and SDL's own signal handling, whatever the test
# environment set.
unset SDL_VIDEODRIVER SDL_NO_SIGNAL_HANDLERS

# Frames are judged on a copy of the screen, which the server may be
# drawing into while it is read.
shot=$screens/shot.xwd
# word <offset>: a big-endian 32-bit field of the copy's XWD header.
word() {
  local b
  read -r -a b < <(od -An -tu1 -N4 -j "$1" "$shot")
  echo $(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))
}
# pixel <x> <y>: "r g b" of a pixel of the copy, y from the top (32-bit
# pixels, blue first).
pixel() {
  local header colours pitch p
  header=$(word 0)
  colours=$(word 76)
  pitch=$(word 48)
  read -r -a p < <(od -An -tu1 -N3 -j $((header + colours * 12 + $2 * pitch + $1 * 4)) "$shot")
  echo "${p[2]} ${p[1]} ${p[0]}"
}
# The intro clears to white; its first splash leaves the corners white.
intro_shown() {
  local r g b corner
  for corner in "20 20" "1000 20" "20 740" "1000 740"; do
    read -r r g b < <(pixel $corner)
    [ "$r" -gt 240 ] && [ "$g" -gt 240 ] && [ "$b" -gt 240 ] || return 1
  done
}
# The menu is dark, with its highlighted first button ("start") red inside
# and the second ("time trial") grey.
menu_shown() {
  local r g b
  read -r r g b < <(pixel 50 50)
  [ "$r" -lt 80 ] || return 1
  read -r r g b < <(pixel 330 235)
  [ "$r" -ge $((g + 6)) ] || return 1
  read -r r g b < <(pixel 330 335)
  [ "$r" -le $((g + 5)) ] && [ "$g" -le $((r + 5)) ]
}
# wait_for <check> <tenths of a second> <name>: copies the screen until the
# check holds for the copy, kept as <name>.xwd.
wait_for() {
  for _ in $(seq 1 "$2"); do
    cp "$screen" "$shot" 2>/dev/null && "$1" 2>/dev/null && mv "$shot" "$screens/$3.xwd" && return 0
    sleep 0.1
  done
  return 1
}
milliseconds() { echo $(($(date +%s%N) / 1000000)); }

"$program" >/dev/null 2>&1 &
pid=$!
# Generous limits: on a loaded machine the start (window, OpenGL, the intro's
# images) can take well over a minute.
title=""
window=""
for _ in $(seq 1 1500); do
  window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
  [ -n "$window" ] && title=$(xdotool getwindowname "$window" 2>/dev/null) && [ -n "$title" ] && break
  sleep 0.1
done
echo "window $title"
# The intro's level is built after the window is there: its timeline ends
# no sooner than 19 s after this.
window_time=$(milliseconds)
if [ -n "$window" ]; then
  eval "$(xdotool getwindowgeometry --shell "$window" 2>/dev/null)"
  echo "size ${WIDTH:-?} ${HEIGHT:-?}"
  if wait_for intro_shown 450 intro; then
    echo "intro seen"
    # Past the game's first update, which ignores keys already held; a real
    # press, held for a few frames, through the X test extension.
    sleep 1
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool keydown Return
    sleep 0.3
    xdotool keyup Return
    if wait_for menu_shown 450 menu; then
      echo "menu after $(($(milliseconds) - window_time)) ms"
    fi
  fi
fi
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
