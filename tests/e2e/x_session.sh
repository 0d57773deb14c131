# Sourced by the end-to-end scenarios: `. x_session.sh PROGRAM OUT_DIR` runs the calling
# script again inside a fresh X server (Xvfb, 1024 × 768 or VELMARIN_SCREEN) with a
# window manager (openbox; none when VELMARIN_NO_WM=1), starts PROGRAM there (with the
# arguments after OUT_DIR) and waits for its window titled "Velmarin" ($win, process $pid).
# Screenshots of the stages go to OUT_DIR; the window manager's configuration and log
# go to OUT_DIR/wm.
if [ -z "${VELMARIN_X_SESSION:-}" ]; then
  VELMARIN_X_SESSION=1 exec xvfb-run -a -s "-screen 0 ${VELMARIN_SCREEN:-1024x768x24}" bash "$0" "$@"
fi
set -u
prog=$1 out=$2
mkdir -p "$out"
fail() { echo "$*" >&2; kill "$pid" 2>/dev/null; exit 1; }
# Activates a window through the window manager, or gives it the focus by hand without one.
focus() {
  if [ -n "$wm_pid" ] && timeout 5 xdotool windowactivate --sync "$1" 2>/dev/null; then :; else
    xdotool windowfocus --sync "$1"
  fi
  sleep 0.3
}
shot() { import -window root "$out/$1.png"; }
visible_windows() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }
# The first visible window titled $1 within $2 seconds. A window that goes away while
# xdotool walks the tree (Wine's start-up windows) ends its search with an X error, so
# each try is a search of its own.
find_window() {
  local until=$((SECONDS + $2)) found
  while [ "$SECONDS" -lt "$until" ]; do
    found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.2
  done
  return 1
}
# The window titled $1 as it appears, or a failure.
await_window() {
  local found
  found=$(find_window "$1" 10)
  [ -n "$found" ] || fail "no window titled $1"
  echo "$found"
}
# Whether the window titled $1 is gone within a second.
closed_soon() {
  for _ in $(seq 10); do
    [ "$(visible_windows "$1")" -eq 0 ] && return 0
    sleep 0.1
  done
  return 1
}
# Types the path $2 into the file dialog titled $1 (a screenshot named $3 when given)
# and presses Enter until it closes (a first Enter may only take the completer's
# proposal of the same name).
answer_file_dialog() {
  local dialog
  dialog=$(await_window "$1") || exit 1
  focus "$dialog"
  [ -n "${3:-}" ] && shot "$3"
  xdotool type --delay 20 "$2"
  sleep 0.3
  for _ in 1 2 3; do
    focus "$dialog"
    xdotool key --clearmodifiers Return
    closed_soon "$1" && return 0
  done
  fail "the dialog $1 stayed open"
}
# Alt+X in the main window must end the program; the script ends with its exit code.
quit_with_alt_x() {
  focus "$win"
  xdotool key --clearmodifiers alt+x
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "still running after Alt+X"
  wait "$pid"
  local rc=$?
  echo "exit code $rc"
  exit $rc
}

# Openbox with a configuration of its own, its config, cache and data dirs in OUT_DIR/wm
# (nothing read from or written to $HOME), managing windows before the program starts.
wm_pid=""
if [ "${VELMARIN_NO_WM:-0}" != 1 ]; then
  wm="$out/wm"
  rm -rf "$wm" && mkdir -p "$wm"
  cat >"$wm/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <desktops><number>1</number></desktops>
</openbox_config>
XML
  XDG_CONFIG_HOME="$wm" XDG_CONFIG_DIRS="$wm" XDG_CACHE_HOME="$wm" XDG_DATA_HOME="$wm" \
    openbox --config-file "$wm/rc.xml" >"$wm/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || {
    echo "the window manager did not come up: $(cat "$wm/openbox.log")" >&2
    exit 1
  }
fi

"$prog" "${@:3}" >"$out/program.log" 2>&1 &
pid=$!
# Not Qt's unmapped leader window, which a window manager may find first.
win=$(find_window Velmarin 20)
[ -n "$win" ] || fail "no window titled Velmarin"
sleep 0.5
