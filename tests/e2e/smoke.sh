#!/usr/bin/env bash
# Starts the real program in an X server and drives it with keys as a user does:
# a calculation, both tabs, the about box by F1 and its OK button, then Alt+X, which must end the
# program with exit code 0. Screenshots of each stage go to OUT_DIR.
# Usage: smoke.sh PROGRAM OUT_DIR
. "$(dirname "$0")/x_session.sh"
focus "$win"; shot calculations
xdotool key --clearmodifiers space; sleep 1; shot calculated  # the Calculate button has the focus
xdotool key --clearmodifiers ctrl+Tab; sleep 0.5; shot tables
xdotool key --clearmodifiers ctrl+Tab; sleep 0.3
xdotool key --clearmodifiers F1
about=$(await_window 'О программе') || exit 1
shot about
focus "$about"
xdotool key --clearmodifiers Return
closed_soon 'О программе' || fail "OK left the about box open"
quit_with_alt_x
