#!/usr/bin/env bash
# Installs the package on a bare Debian 12 and starts it there: a minimal chroot made by
# debootstrap from the mirror this machine's apt uses (kept in CACHE_DIR between runs and
# copied afresh for each run), apt-get install of the package, the program started in the
# chroot on an Xvfb display shared through its socket, its window awaited, the font files
# it has open looked at (proportional ones only), closed with Alt+X (exit code 0), then
# the package purged and its files checked gone.
# Exits with 77 (skipped) when this machine cannot make a chroot.
# Usage: bare_install.sh DEB_DIR CACHE_DIR WORK_DIR
set -u
# In a mount namespace of its own, the chroot's mounts end with the script, however it ends.
if [ -z "${BARE_INSTALL_NAMESPACE:-}" ] && [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
  BARE_INSTALL_NAMESPACE=1 exec unshare -m --propagation private "$0" "$@"
fi
# Absolute paths: the mounts under the chroot are found by their paths in /proc/mounts.
deb_dir=$(realpath -m "$1") cache=$(realpath -m "$2") work=$(realpath -m "$3")
suite=bookworm
. "$(dirname "$0")/common.sh"

skip() { echo "SKIPPED: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "making a chroot needs root"
command -v debootstrap >/dev/null || skip "debootstrap is not installed"
[ -n "${BARE_INSTALL_NAMESPACE:-}" ] || skip "root here may not mount (no mount namespace)"
deb=$(ls "$deb_dir"/velmarin_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no package in $deb_dir"

# The Debian entries of this machine's apt sources for the suite and its updates, as
# "URI SUITE COMPONENTS" lines, from one-line .list files and deb822 .sources files.
host_sources() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?//p' "$f" |
      awk -v s="$suite" '$2 ~ "^" s "(-updates|-security)?$" {print}'
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v s="$suite" '
      function flush(   i, n, su) {
        if (types ~ /(^| )deb( |$)/ && enabled != "no") {
          n = split(suites, su, " ")
          for (i = 1; i <= n; i++)
            if (su[i] ~ "^" s "(-updates|-security)?$") print uris, su[i], comps
        }
        types = uris = suites = comps = ""; enabled = "yes"
      }
      /^[[:space:]]*#/ {next}
      /^[[:space:]]*$/ {flush(); next}
      { key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^ /, "") }
      key == "types" {types = $0} key == "uris" {split($0, u, " "); uris = u[1]}
      key == "suites" {suites = $0} key == "components" {comps = $0}
      key == "enabled" {enabled = tolower($0)}
      END {flush()}' "$f"
  done
}
sources=$(host_sources)
mirror=$(awk -v s="$suite" '$2 == s {print $1; exit}' <<<"$sources")
[ -n "$mirror" ] || skip "this machine's apt sources name no Debian mirror for $suite"
echo "mirror: $mirror"
sed "s/^/apt source: /" <<<"$sources"

root=$work/root
mounts=(proc dev var/cache/apt/archives tmp/.X11-unix)  # as mounted below
# Unmounts whatever is mounted under the chroot, deepest first; fails if anything stays,
# so that nothing of this machine is deleted with the chroot.
unmount_all() {
  local m
  for m in $(awk -v r="$root/" 'index($2 "/", r) == 1 {print $2}' /proc/mounts | sort -r); do
    umount "$m" 2>/dev/null || umount -l "$m"
  done
  for m in "${mounts[@]}"; do
    ! mountpoint -q "$root/$m" || return 1
  done
  ! awk -v r="$root/" 'index($2 "/", r) == 1 {found = 1} END {exit !found}' /proc/mounts
}
cleanup() {
  unmount_all && rm -rf --one-file-system "$work"
}
trap 'cleanup' EXIT
unmount_all || fail "cannot unmount the previous run's mounts under $root"
rm -rf --one-file-system "$work"
mkdir -p "$work" "$cache"

# The bare system, made once.
base=$cache/$suite-minbase
if [ ! -f "$base/.complete" ]; then
  rm -rf --one-file-system "$base"
  start=$(date +%s)
  debootstrap --variant=minbase "$suite" "$base" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
    { tail -n 20 "$cache/debootstrap.log"; fail "debootstrap"; }
  touch "$base/.complete"
  echo "debootstrap: $(($(date +%s) - start)) s"
fi
cp -a "$base" "$root"
rm "$root/.complete"
awk '{print "deb " $0}' <<<"$sources" >"$root/etc/apt/sources.list"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d" && chmod +x "$root/usr/sbin/policy-rc.d"
mkdir -p "$cache/archives/partial" "$root/tmp/.X11-unix"
mount -t proc proc "$root/proc" && mount --bind /dev "$root/dev" &&
  mount --bind "$cache/archives" "$root/var/cache/apt/archives" &&
  mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" || fail "mounts in the chroot"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 HOME=/root \
                   DEBIAN_FRONTEND=noninteractive "$@"; }

cp "$deb" "$root/tmp/"
in_root chown _apt:root /var/cache/apt/archives/partial
before=$(in_root dpkg-query -W -f '${Package}\n' | sort)
start=$(date +%s)
in_root apt-get update -q >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get update"; }
in_root apt-get install -y -q --no-install-recommends "/tmp/$(basename "$deb")" >>"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt-get install"; }
echo "apt-get install: $(($(date +%s) - start)) s"
added=$(comm -13 <(echo "$before") <(in_root dpkg-query -W -f '${Package}\n' | sort))
echo "installed $(wc -l <<<"$added") packages; the chroot holds $(du -shx --exclude="$root/var/cache/apt/archives" "$root" | cut -f1)"
bad=$(build_or_test_tools <<<"$added")
[ -z "$bad" ] || fail "the install pulled build or test tools: $bad"
in_root dpkg-query -L velmarin >"$work/files"
# The font the window is laid out for, the one the other windows' sans-serif resolves
# to, and Qt's Russian texts.
font=$(in_root fc-match -f '%{family}' 'Liberation Sans')
[[ $font == *"Liberation Sans"* ]] || fail "Liberation Sans resolves to $font"
font=$(in_root fc-match -f '%{family}' sans-serif)
[[ $font == *"DejaVu Sans"* && $font != *Mono* ]] || fail "sans-serif resolves to $font"
[ -f "$root/usr/share/qt6/translations/qtbase_ru.qm" ] || fail "no Qt translations in Russian"

# The installed commands need no display: in_root passes no DISPLAY and no QT_QPA_PLATFORM.
cat >"$root/tmp/net.json" <<'JSON'
{"format": "velmarin-network", "version": 1,
 "connectivity": [[0,1,0,0,0,0,0,1,0,0],[1,0,1,0,0,0,1,0,1,0],[0,1,0,1,0,0,1,0,1,0],
                  [0,0,1,0,1,0,0,0,0,0],[0,0,0,1,0,1,0,1,0,0],[0,0,0,0,1,0,0,0,0,1],
                  [0,1,1,0,0,0,0,1,0,0],[1,0,0,0,1,0,1,0,0,0],[0,1,1,0,0,0,0,0,0,1],
                  [0,0,0,0,0,1,0,0,1,0]],
 "node_intensities": [6.77718e-05, 6.64203e-05, 7.14221e-05, 7.27992e-05, 8.6483e-05,
                      6.0123e-05, 8.45783e-05, 5.78592e-05, 6.51966e-05, 3.72877e-05],
 "link_intensity": 2e-07,
 "parameters": {"start": 0, "end": 8, "trials": 6000, "intervals": 20, "restoration": false,
                "restoration_intensity": 0.001}}
JSON
[ "$(in_root velmarin --version)" = "velmarin $(dpkg-deb -f "$deb" Version)" ] || fail "velmarin --version"
run_out=$(in_root velmarin run /tmp/net.json --seed 7 --choice proportional 2>&1) ||
  fail "velmarin run: $run_out"
grep -q "^Начальное число	7$" <<<"$run_out" && grep -q '^Tc	' <<<"$run_out" ||
  fail "velmarin run printed: $run_out"
in_root velmarin run /tmp/none.json >/dev/null 2>&1
[ $? = 3 ] || fail "velmarin run of a missing file does not exit with 3"

# Start it in the chroot on a display of this machine, and close it with Alt+X.
inner=$work/run.sh
cat >"$inner" <<'INNER'
set -u
root=$1 out=$2
cp "$XAUTHORITY" "$root/tmp/xauth"
chroot "$root" env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME=/root DISPLAY="$DISPLAY" \
  XAUTHORITY=/tmp/xauth velmarin >"$out/program.log" 2>&1 &
pid=$!
win=$(timeout 30 xdotool search --sync --name '^Velmarin$' | head -n 1)
[ -n "$win" ] || { echo "no window titled Velmarin"; cat "$out/program.log"; kill $pid; exit 1; }
sleep 0.5
xdotool windowfocus --sync "$win"; sleep 0.3
import -window root "$out/window.png" 2>/dev/null
# The scheme draws its labels in the windows' own font; then the font files the program
# has open (FreeType maps them) must all be proportional ones.
xdotool key --clearmodifiers ctrl+m; sleep 1
import -window root "$out/scheme.png" 2>/dev/null
grep -o '/[^ ]*\.\(ttf\|otf\|pfb\|pfa\)$' "/proc/$pid/maps" | sort -u >"$out/fonts"
echo "font files in use: $(tr '\n' ' ' <"$out/fonts")"
[ -s "$out/fonts" ] || { echo "no font file in use"; kill $pid; exit 1; }
grep -qi mono "$out/fonts" && { echo "a monospace font in use"; kill $pid; exit 1; }
grep -q DejaVuSans.ttf "$out/fonts" || { echo "DejaVu Sans not in use"; kill $pid; exit 1; }
xdotool windowfocus --sync "$win"; sleep 0.3
xdotool key --clearmodifiers alt+x
for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && { echo "still running after Alt+X"; kill $pid; exit 1; }
wait $pid
rc=$?
echo "exit code $rc"
exit $rc
INNER
xvfb-run -a -s "-screen 0 1024x768x24" bash "$inner" "$root" "$work" || fail "the program in the chroot"
mkdir -p "$cache/last-run" &&
  cp "$work/window.png" "$work/scheme.png" "$work/fonts" "$work/program.log" "$cache/last-run/" 2>/dev/null
echo "$added" >"$cache/last-run/installed-packages"

in_root apt-get purge -y -q velmarin >>"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get purge"; }
in_root dpkg-query -W velmarin >/dev/null 2>&1 && fail "velmarin is still known to dpkg"
left=0
while read -r path; do
  if [ -d "$root$path" ] && [ ! -L "$root$path" ]; then
    # A directory may stay when another package owns it or something else lives in it.
    [ -z "$(ls -A "$root$path")" ] && ! in_root dpkg-query -S "$path" >/dev/null 2>&1 &&
      { echo "left behind, empty: $path"; left=1; }
  elif [ -e "$root$path" ] || [ -L "$root$path" ]; then
    echo "left behind: $path"; left=1
  fi
done <"$work/files"
[ $left -eq 0 ] || fail "files of the package are left after its removal"
echo "bare install: ok"
