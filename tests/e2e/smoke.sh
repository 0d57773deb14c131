#!/usr/bin/env bash
# Starts the real program in an X server and drives it with keys as a user does:
# a calculation, both tabs, the about box by F1 and its OK button, then Alt+X, which must end the
# program with exit code 0. Screenshots of each stage go to OUT_DIR.
# Usage: smoke.sh PROGRAM OUT_DIR
set -u
prog=$1 out=$2
mkdir -p "$out"
inner=$(mktemp)
cat >"$inner" <<'INNER'
set -u
prog=$1 out=$2
fail() { echo "$*"; kill $pid 2>/dev/null; exit 1; }
"$prog" >"$out/program.log" 2>&1 &
pid=$!
win=$(timeout 20 xdotool search --sync --name '^Velmarin$' | head -n 1)
[ -n "$win" ] || fail "no window titled Velmarin"
# No window manager runs here: give the focus to a window by hand.
focus() { xdotool windowfocus --sync "$1"; sleep 0.3; }
shot() { import -window root "$out/$1.png"; }
sleep 0.5
focus "$win"; shot calculations
xdotool key --clearmodifiers space; sleep 1; shot calculated  # the Calculate button has the focus
xdotool key --clearmodifiers ctrl+Tab; sleep 0.5; shot tables
xdotool key --clearmodifiers ctrl+Tab; sleep 0.3
xdotool key --clearmodifiers F1
about=$(timeout 10 xdotool search --sync --onlyvisible --name '^О программе$' | head -n 1)
[ -n "$about" ] || fail "F1 opened no about box"
shot about
focus "$about"
xdotool key --clearmodifiers Return
for _ in $(seq 30); do
  xdotool search --onlyvisible --name '^О программе$' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^О программе$' >/dev/null 2>&1 && fail "OK left the about box open"
focus "$win"
xdotool key --clearmodifiers alt+x
for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && fail "still running after Alt+X"
wait $pid
rc=$?
echo "exit code $rc"
exit $rc
INNER
xvfb-run -a -s "-screen 0 1024x768x24" bash "$inner" "$prog" "$out"
rc=$?
rm -f "$inner"
exit $rc
