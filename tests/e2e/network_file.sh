#!/usr/bin/env bash
# Starts the real program in an X server, saves the network with Ctrl+S through Qt's
# file dialog, opens it again with Ctrl+O, and checks the file and that no error box
# came up. Screenshots of each stage go to OUT_DIR.
# Usage: network_file.sh PROGRAM OUT_DIR
[ -z "${VELMARIN_X_SESSION:-}" ] && rm -rf "$2"
. "$(dirname "$0")/x_session.sh"
file="$out/net.json"
focus "$win"
xdotool key --clearmodifiers ctrl+s
answer_file_dialog 'Сохранить сеть' "$file" save_dialog
for _ in $(seq 100); do [ -s "$file" ] && break; sleep 0.1; done
[ -s "$file" ] || fail "no file written"
grep -q '"format": "velmarin-network"' "$file" || fail "not a network file"
focus "$win"
xdotool key --clearmodifiers ctrl+o
answer_file_dialog 'Открыть сеть' "$file" open_dialog
sleep 0.5
shot opened
[ "$(visible_windows Velmarin)" -eq 1 ] || fail "an error box came up"
quit_with_alt_x
