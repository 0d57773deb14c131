#!/usr/bin/env bash
# "velmarin NETWORK.json": the window starts with the file opened into its fields (saved
# again with Ctrl+S to show it); a refused file gives its error box and the window stays.
# Usage: open_on_command_line.sh PROGRAM OUT_DIR good|bad
if [ -z "${VELMARIN_X_SESSION:-}" ]; then
  rm -rf "$2"
  mkdir -p "$2"
  export VELMARIN_OPEN_KIND=$3
  version=1
  [ "$3" = bad ] && version=2
  cat >"$2/given.json" <<JSON
{"format": "velmarin-network", "version": $version,
 "connectivity": [[0,1,0,0,0,0,0,1,0,0],[1,0,1,0,0,0,1,0,1,0],[0,1,0,1,0,0,1,0,1,0],
                  [0,0,1,0,1,0,0,0,0,0],[0,0,0,1,0,1,0,1,0,0],[0,0,0,0,1,0,0,0,0,1],
                  [0,1,1,0,0,0,0,1,0,0],[1,0,0,0,1,0,1,0,0,0],[0,1,1,0,0,0,0,0,0,1],
                  [0,0,0,0,0,1,0,0,1,0]],
 "node_intensities": [1e-05, 2e-05, 3e-05, 4e-05, 5e-05, 6e-05, 7e-05, 8e-05, 9e-05, 1e-04],
 "link_intensity": 3e-07,
 "parameters": {"start": 3, "end": 9, "trials": 1234, "intervals": 7, "restoration": true,
                "restoration_intensity": 0.002, "seed": 77, "element_choice": "proportional"}}
JSON
fi
. "$(dirname "$0")/x_session.sh" "$1" "$2" "$2/given.json"
sleep 0.5
shot started
if [ "$VELMARIN_OPEN_KIND" = bad ]; then
  # The box is titled as the window is: press Enter in each until one is left.
  for _ in $(seq 20); do [ "$(visible_windows Velmarin)" -eq 2 ] && break; sleep 0.2; done
  [ "$(visible_windows Velmarin)" -eq 2 ] || fail "no error box over the window"
  for shown in $(xdotool search --onlyvisible --name '^Velmarin$'); do
    focus "$shown"
    xdotool key --clearmodifiers Return
    sleep 0.3
    [ "$(visible_windows Velmarin)" -eq 1 ] && break
  done
  [ "$(visible_windows Velmarin)" -eq 1 ] || fail "the box did not close"
  win=$(xdotool search --onlyvisible --name '^Velmarin$' | head -n 1)
  quit_with_alt_x
fi
[ "$(visible_windows Velmarin)" -eq 1 ] || fail "an error box came up"
focus "$win"
xdotool key --clearmodifiers ctrl+s
answer_file_dialog 'Сохранить сеть' "$out/saved.json" save_dialog
sleep 0.3
for expected in '"start": 3' '"end": 9' '"trials": 1234' '"intervals": 7' '"restoration": true' \
                '"restoration_intensity": 0.002' '"seed": 77' '"element_choice": "proportional"' \
                '"link_intensity": 3e-07'; do
  grep -qF "$expected" "$out/saved.json" || fail "saved file lacks $expected"
done
quit_with_alt_x
