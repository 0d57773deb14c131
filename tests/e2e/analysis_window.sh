#!/usr/bin/env bash
# The analysis window beside the main window in a real X server, at scale 1.5 on a
# 1600 × 1000 screen: Shift+F9 opens it within the screen (its buttons on it); F9 in
# the main window runs while it stays open; Shift+F9 raises the same window; Esc closes
# it. Screenshots of each stage go to OUT_DIR.
# Usage: analysis_window.sh PROGRAM OUT_DIR
[ -z "${VELMARIN_X_SESSION:-}" ] && rm -rf "$2"
export QT_SCALE_FACTOR=1.5 VELMARIN_SCREEN=1600x1000x24
. "$(dirname "$0")/x_session.sh"
title='Точный расчёт надёжности'
focus "$win"
xdotool key --clearmodifiers shift+F9
analysis=$(await_window "$title") || exit 1
sleep 0.5
shot opened
eval "$(xdotool getwindowgeometry --shell "$analysis")"
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1600 ] && [ $((Y + HEIGHT)) -le 1000 ] ||
  fail "the analysis window at $X,$Y, ${WIDTH}×$HEIGHT, leaves the screen"

focus "$win"
xdotool key --clearmodifiers F9
sleep 3
[ "$(visible_windows "$title")" -eq 1 ] || fail "the run closed the analysis window"
shot after_run

focus "$win"
xdotool key --clearmodifiers shift+F9
sleep 1
[ "$(visible_windows "$title")" -eq 1 ] || fail "Shift+F9 again did not keep one analysis window"
again=$(xdotool search --onlyvisible --name "^$title\$" | head -n 1)
[ "$again" = "$analysis" ] || fail "Shift+F9 made another window"
focus "$analysis"
xdotool key --clearmodifiers Escape
closed_soon "$title" || fail "Esc left the analysis open"
quit_with_alt_x
