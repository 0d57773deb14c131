#!/usr/bin/env bash
# The scheme window in the real program: Ctrl+M opens it beside the main window and a
# second Ctrl+M raises the same one; a calculation runs while it is open; its button
# saves the picture through the file dialog; Alt+X in the main window ends the program
# with exit code 0 although the scheme is still open. Screenshots go to OUT_DIR.
# Usage: scheme.sh PROGRAM OUT_DIR
[ -z "${VELMARIN_X_SESSION:-}" ] && rm -f "$2/scheme.png"
. "$(dirname "$0")/x_session.sh"
focus "$win"
xdotool key --clearmodifiers ctrl+m
scheme=$(await_window 'Схема сети') || exit 1
shot opened
focus "$win"
xdotool key --clearmodifiers ctrl+m; sleep 0.5
[ "$(visible_windows 'Схема сети')" -eq 1 ] || fail "a second Ctrl+M opened another scheme"
focus "$win"
xdotool key --clearmodifiers space; sleep 1; shot calculated  # Calculate has the focus
kill -0 "$pid" 2>/dev/null || fail "the program ended during the calculation"
# The paths list, the links table, then the button; Space opens the file dialog.
focus "$scheme"
xdotool key --clearmodifiers Tab Tab Tab space
answer_file_dialog 'Сохранить изображение' "$out/scheme.png" save_dialog
for _ in $(seq 30); do [ -s "$out/scheme.png" ] && break; sleep 0.1; done
[ -s "$out/scheme.png" ] || fail "no picture saved"
head -c 8 "$out/scheme.png" | grep -q PNG || fail "the saved picture is no PNG"
quit_with_alt_x
