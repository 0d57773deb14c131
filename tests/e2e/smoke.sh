#!/usr/bin/env bash
# Starts the real program in an X server, waits for its window, closes it with
# Alt+X and checks that it ended with exit code 0.
# Usage: smoke.sh PROGRAM OUT_DIR
set -u
prog=$1 out=$2
mkdir -p "$out"
inner=$(mktemp)
cat >"$inner" <<'INNER'
set -u
prog=$1 out=$2
"$prog" >"$out/program.log" 2>&1 &
pid=$!
win=$(timeout 20 xdotool search --sync --name '^Velmarin$' | head -n 1)
if [ -z "$win" ]; then echo "no window titled Velmarin"; kill $pid; exit 1; fi
sleep 0.5
import -window root "$out/started.png"
xdotool windowfocus --sync "$win"
xdotool key --clearmodifiers alt+x
for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then echo "still running after Alt+X"; kill $pid; exit 1; fi
wait $pid
rc=$?
echo "exit code $rc"
exit $rc
INNER
xvfb-run -a -s "-screen 0 1024x768x24" bash "$inner" "$prog" "$out"
rc=$?
rm -f "$inner"
exit $rc
