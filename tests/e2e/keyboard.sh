#!/usr/bin/env bash
# The keyboard with real X key events (US layout) in the trials field, whose text is
# selected after Tab: Alt+F opens the "Анализ" menu and types nothing, Shift+F9 opens the
# exact analysis, F10 and Enter reach "Открыть сеть…", and the network saved afterwards
# still holds 6000 trials. Screenshots of each stage go to OUT_DIR.
# Usage: keyboard.sh PROGRAM OUT_DIR
[ -z "${VELMARIN_X_SESSION:-}" ] && rm -rf "$2"
. "$(dirname "$0")/x_session.sh"
file="$out/net.json"
focus "$win"
xdotool key --clearmodifiers Tab Tab Tab  # from the Calculate button to the trials
sleep 0.2
xdotool key --clearmodifiers alt+f
sleep 0.5
shot alt_f
xdotool key --clearmodifiers Escape
sleep 0.3

xdotool key --clearmodifiers shift+F9
analysis=$(await_window 'Точный расчёт надёжности') || exit 1
shot shift_f9
focus "$analysis"
xdotool key --clearmodifiers Escape
closed_soon 'Точный расчёт надёжности' || fail "Esc left the analysis open"

focus "$win"
xdotool key --clearmodifiers F10
sleep 0.5
shot f10
xdotool key --clearmodifiers Return
dialog=$(await_window 'Открыть сеть') || exit 1
focus "$dialog"
xdotool key --clearmodifiers Escape
closed_soon 'Открыть сеть' || fail "Esc left the file dialog open"

focus "$win"
xdotool key --clearmodifiers ctrl+s
answer_file_dialog 'Сохранить сеть' "$file"
sleep 0.3
[ -s "$file" ] || fail "no file written (a field no longer converts?)"
grep -q '"trials": 6000' "$file" || fail "the trials field changed: $(grep trials "$file")"
quit_with_alt_x
