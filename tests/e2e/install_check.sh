#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a desktop finds there.
set -eu
build=$1 prefix=$2
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/velmarin share/applications/velmarin.desktop \
         share/icons/hicolor/scalable/apps/velmarin.svg share/icons/hicolor/64x64/apps/velmarin.png; do
  [ -e "$prefix/$f" ] || { echo "missing $f"; exit 1; }
done
[ -x "$prefix/bin/velmarin" ] || { echo "bin/velmarin is not executable"; exit 1; }
grep -qx 'Exec=velmarin %f' "$prefix/share/applications/velmarin.desktop"
grep -qx 'Icon=velmarin' "$prefix/share/applications/velmarin.desktop"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/velmarin.desktop"
fi
echo "installed: ok"
