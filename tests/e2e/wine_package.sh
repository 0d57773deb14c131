#!/usr/bin/env bash
# The packaged Windows program as a user meets it: the zip unpacked into a fresh folder,
# started under Wine from a fresh Wine prefix (no DLL path from the build) in an X
# server. Checks the main window and its screenshot, runs a calculation, saves the
# network file, opens the analysis and scheme windows (screenshots) and
# saves the scheme as PDF, then Alt+X must end the program with exit code 0.
# Usage: wine_package.sh ZIP OUT_DIR
set -u
if [ -z "${VELMARIN_X_SESSION:-}" ]; then
  zip=$(realpath "$1")
  out=$(realpath -m "$2")
  rm -rf "$out"
  mkdir -p "$out/app"
  unzip -q "$zip" -d "$out/app" || exit 1
  exe=$(find "$out/app" -name velmarin.exe | head -n 1)
  printf '#!/bin/sh\nexec wine "%s"\n' "$exe" >"$out/velmarin"
  chmod +x "$out/velmarin"
else
  out=$(dirname "$1")  # the X session runs this again with the program and shots folder
  # A fresh prefix; its persistent server and services detached from our output.
  export WINEPREFIX="$out/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  unset WINEPATH WINEQT_QPA_FONTDIR WINEQT_QPA_PLATFORM
  mkdir -p "$WINEPREFIX"
  wineserver -p </dev/null >/dev/null 2>&1 || true  # or one runs already
  wineboot --init </dev/null >/dev/null 2>&1
  trap 'wineserver -k 2>/dev/null' EXIT
fi
set -- "$out/velmarin" "$out/shots"
. "$(dirname "$0")/x_session.sh"  # from here on $out is the shots folder

focus "$win"; shot main
# The main window: its size as Qt lays it out, and a picture with text and controls.
size=$(xwininfo -id "$win" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$size" = 609x428 ] || fail "main window is $size, not 609x428"
import -window "$win" "$out/main_window.png"
colours=$(convert "$out/main_window.png" -format %k info:)
[ "$colours" -gt 30 ] || fail "the main window shows only $colours colours"

xdotool key --clearmodifiers space; sleep 2; shot calculated  # Calculate has the focus
kill -0 "$pid" 2>/dev/null || fail "the program ended during the calculation"

focus "$win"
xdotool key --clearmodifiers ctrl+s
answer_file_dialog 'Сохранить сеть' "Z:$out/net.json" network_save_dialog
sleep 0.5
grep -q '"format": "velmarin-network"' "$out/net.json" || fail "no network file written"

focus "$win"
xdotool key --clearmodifiers ctrl+e
analysis=$(await_window 'Точный расчёт надёжности') || exit 1
sleep 2; shot analysis
import -window "$analysis" "$out/analysis_window.png"
focus "$analysis"; xdotool key --clearmodifiers Escape; sleep 0.5

focus "$win"
xdotool key --clearmodifiers ctrl+m
scheme=$(await_window 'Схема сети') || exit 1
sleep 1; shot scheme
import -window "$scheme" "$out/scheme_window.png"
focus "$scheme"
xdotool key --clearmodifiers Tab Tab Tab space
answer_file_dialog 'Сохранить изображение' "Z:$out/scheme.pdf" scheme_save_dialog
for _ in $(seq 30); do [ -s "$out/scheme.pdf" ] && break; sleep 0.1; done
head -c 5 "$out/scheme.pdf" | grep -q '%PDF-' || fail "no PDF picture of the scheme saved"

# Back to the main window as a user would: a click on its "Расчеты" tab (the scheme
# window lies over it; no window manager raises it here).
xdotool windowraise "$win"; sleep 0.3
xdotool mousemove --window "$win" 40 32 click 1; sleep 0.5
shot back_to_main
quit_with_alt_x
