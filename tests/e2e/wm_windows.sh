#!/usr/bin/env bash
# The windows under a window manager: with the analysis window open (Shift+F9) the main
# window takes F9 and runs, the analysis stays open and shows the new run; Esc closes
# the scheme window (Ctrl+M); F10 opens a menu of the menu bar. Screenshots of each stage
# go to OUT_DIR.
# Usage: wm_windows.sh PROGRAM OUT_DIR
[ -z "${VELMARIN_X_SESSION:-}" ] && rm -rf "$2"
. "$(dirname "$0")/x_session.sh"
[ -n "$wm_pid" ] || fail "no window manager runs"
title='Точный расчёт надёжности'
# The pixels of window $1 in file $2 (no PNG metadata, so equal pictures compare equal).
pixels() { import -window "$1" rgb:"$2" 2>/dev/null; }
# Whether window $1 shows other pixels than file $2 within ten seconds.
changes_from() {
  for _ in $(seq 50); do
    pixels "$1" "$out/now.rgb"
    cmp -s "$out/now.rgb" "$2" || return 0
    sleep 0.2
  done
  return 1
}
active() { xdotool getactivewindow 2>/dev/null; }

focus "$win"
xdotool key --clearmodifiers shift+F9
analysis=$(await_window "$title") || exit 1
for _ in $(seq 50); do [ "$(active)" = "$analysis" ] && break; sleep 0.1; done
sleep 1
shot analysis_opened
pixels "$analysis" "$out/analysis_before.rgb"  # on top and active, as it is compared below

# Not modal: the window manager gives the main window the focus, and F9 runs there.
focus "$win"
[ "$(active)" = "$win" ] || fail "the main window could not be activated over the analysis"
pixels "$win" "$out/main_before.rgb"
xdotool key --clearmodifiers F9
changes_from "$win" "$out/main_before.rgb" || fail "F9 in the main window showed no run"
[ "$(visible_windows "$title")" -eq 1 ] || fail "the run closed the analysis window"
sleep 0.5
shot after_run
focus "$analysis"
[ "$(active)" = "$analysis" ] || fail "the analysis window could not be activated again"
changes_from "$analysis" "$out/analysis_before.rgb" || fail "the analysis window did not follow the run"
shot analysis_raised
xdotool key --clearmodifiers Escape
closed_soon "$title" || fail "Esc left the analysis open"

focus "$win"
xdotool key --clearmodifiers ctrl+m
scheme=$(await_window 'Схема сети') || exit 1
for _ in $(seq 50); do [ "$(active)" = "$scheme" ] && break; sleep 0.1; done
[ "$(active)" = "$scheme" ] || focus "$scheme"
sleep 0.5
shot scheme_opened
xdotool key --clearmodifiers Escape
closed_soon 'Схема сети' || fail "Esc left the scheme window open"
kill -0 "$pid" 2>/dev/null || fail "the program ended with the scheme window"

# F10: a menu pops up (an unmanaged window of the program) over the main window.
focus "$win"
popups() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
before=$(popups)
xdotool key --clearmodifiers F10
for _ in $(seq 30); do [ "$(popups)" -gt "$before" ] && break; sleep 0.1; done
[ "$(popups)" -gt "$before" ] || fail "F10 opened no menu"
sleep 0.3
shot f10
xdotool key --clearmodifiers Escape Escape
rm -f "$out"/*.rgb
sleep 0.3
quit_with_alt_x
