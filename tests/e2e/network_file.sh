#!/usr/bin/env bash
# Starts the real program in an X server, saves the network with Ctrl+S through Qt's
# file dialog, opens it again with Ctrl+O, and checks the file and that no error box
# came up. Screenshots of each stage go to OUT_DIR.
# Usage: network_file.sh PROGRAM OUT_DIR
set -u
prog=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
inner=$(mktemp)
cat >"$inner" <<'INNER'
set -u
prog=$1 out=$2
file="$out/net.json"
fail() { echo "$*"; kill $pid 2>/dev/null; exit 1; }
"$prog" >"$out/program.log" 2>&1 &
pid=$!
win=$(timeout 20 xdotool search --sync --name '^Velmarin$' | head -n 1)
[ -n "$win" ] || fail "no window titled Velmarin"
focus() { xdotool windowfocus --sync "$1"; sleep 0.3; }
shot() { import -window root "$out/$1.png"; }
# Waits for the dialog titled $1, types the path into its file name field, presses Enter.
answer() {
  local dialog
  dialog=$(timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1)
  [ -n "$dialog" ] || fail "no dialog titled $1"
  focus "$dialog"
  shot "$2"
  xdotool type --delay 20 "$file"
  sleep 0.3
  # A first Enter may only take the completer's proposal of the same name.
  for _ in 1 2 3; do
    focus "$dialog"
    xdotool key --clearmodifiers Return
    for _ in $(seq 10); do
      xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
      sleep 0.1
    done
  done
  fail "the dialog $1 stayed open"
}
sleep 0.5
focus "$win"
xdotool key --clearmodifiers ctrl+s
answer 'Сохранить сеть' save_dialog
sleep 0.3
[ -s "$file" ] || fail "no file written"
grep -q '"format": "velmarin-network"' "$file" || fail "not a network file"
focus "$win"
xdotool key --clearmodifiers ctrl+o
answer 'Открыть сеть' open_dialog
sleep 0.5
shot opened
xdotool search --onlyvisible --name '^Velmarin$' | wc -l | grep -qx 1 || fail "an error box came up"
focus "$win"
xdotool key --clearmodifiers alt+x
for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && fail "still running after Alt+X"
wait $pid
INNER
xvfb-run -a -s "-screen 0 1024x768x24" bash "$inner" "$prog" "$out"
rc=$?
rm -f "$inner"
exit $rc
