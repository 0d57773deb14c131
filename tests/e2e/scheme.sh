#!/usr/bin/env bash
# The scheme window in the real program: Ctrl+M opens it beside the main window and a
# second Ctrl+M raises the same one; a calculation runs while it is open; its button
# saves the picture through the file dialog; Alt+X in the main window ends the program
# with exit code 0 although the scheme is still open. Screenshots go to OUT_DIR.
# Usage: scheme.sh PROGRAM OUT_DIR
set -u
prog=$1 out=$2
mkdir -p "$out"
rm -f "$out/scheme.png"
inner=$(mktemp)
cat >"$inner" <<'INNER'
set -u
prog=$1 out=$2
fail() { echo "$*"; kill $pid 2>/dev/null; exit 1; }
"$prog" >"$out/program.log" 2>&1 &
pid=$!
win=$(timeout 20 xdotool search --sync --name '^Velmarin$' | head -n 1)
[ -n "$win" ] || fail "no window titled Velmarin"
focus() { xdotool windowfocus --sync "$1"; sleep 0.3; }
shot() { import -window root "$out/$1.png"; }
count_schemes() { xdotool search --onlyvisible --name '^Схема сети$' 2>/dev/null | wc -l; }
sleep 0.5
focus "$win"
xdotool key --clearmodifiers ctrl+m
scheme=$(timeout 10 xdotool search --sync --onlyvisible --name '^Схема сети$' | head -n 1)
[ -n "$scheme" ] || fail "Ctrl+M opened no scheme"
shot opened
focus "$win"
xdotool key --clearmodifiers ctrl+m; sleep 0.5
[ "$(count_schemes)" -eq 1 ] || fail "a second Ctrl+M opened another scheme"
focus "$win"
xdotool key --clearmodifiers space; sleep 1; shot calculated  # Calculate has the focus
kill -0 $pid 2>/dev/null || fail "the program ended during the calculation"
# The paths list, the links table, then the button; Space opens the file dialog.
focus "$scheme"
xdotool key --clearmodifiers Tab Tab Tab space
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Сохранить изображение$' | head -n 1)
[ -n "$dialog" ] || fail "the button opened no file dialog"
focus "$dialog"
xdotool type --delay 20 "$out/scheme.png"
xdotool key --clearmodifiers Return
for _ in $(seq 30); do [ -s "$out/scheme.png" ] && break; sleep 0.1; done
[ -s "$out/scheme.png" ] || fail "no picture saved"
head -c 8 "$out/scheme.png" | grep -q PNG || fail "the saved picture is no PNG"
focus "$win"
xdotool key --clearmodifiers alt+x
for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && fail "still running after Alt+X with the scheme open"
wait $pid
rc=$?
echo "exit code $rc"
exit $rc
INNER
xvfb-run -a -s "-screen 0 1024x768x24" bash "$inner" "$prog" "$out"
rc=$?
rm -f "$inner"
exit $rc
