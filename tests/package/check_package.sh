#!/usr/bin/env bash
# Builds the Debian package of a build tree and checks it: its files and their modes, its
# version and dependencies, the desktop entry and the manual pages, and lintian where
# installed (an error fails; a warning fails unless LINTIAN_KEPT lists it).
# Usage: check_package.sh BUILD_DIR OUT_DIR VERSION LINTIAN_KEPT
set -u
build=$1 out=$2 version=$3 kept=$4
. "$(dirname "$0")/common.sh"

rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log"; fail "cpack failed"; }
arch=$(dpkg --print-architecture)
deb=$out/velmarin_${version}_${arch}.deb
[ -f "$deb" ] || fail "no $(basename "$deb") in $out: $(ls "$out")"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = velmarin ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), project version $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
# A maintainer with a name and an address, not one of the domains reserved for examples.
maintainer=$(field Maintainer)
[[ $maintainer =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $maintainer"
[[ ! $maintainer =~ @(.*\.)?example(\.(com|net|org))?\>$ ]] ||
  fail "Maintainer is a placeholder: $maintainer"
depends=$(field Depends)
echo "Depends: $depends"
echo "Installed-Size: $(field Installed-Size) KiB"

# What the program loads, and nothing a user does not need.
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/ //g' | sed '/^$/d')
for need in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 \
            libqt6printsupport6 libqcustomplot2.1-qt6 fonts-dejavu-core fonts-liberation qt6-translations-l10n; do
  grep -qx "$need" <<<"$names" || fail "Depends lacks $need"
done
bad=$(build_or_test_tools <<<"$names")
[ -z "$bad" ] || fail "Depends names build or test tools: $bad"

# The files, exactly, owned by root, with the modes Debian expects.
listing=$(dpkg-deb -c "$deb")
files=$(awk '$1 !~ /^d/ {print $6}' <<<"$listing" | sort)
expected="./usr/bin/velmarin
./usr/share/applications/velmarin.desktop
./usr/share/doc/velmarin/changelog.gz
./usr/share/doc/velmarin/copyright
./usr/share/doc/velmarin/velmarin-manual.html
./usr/share/icons/hicolor/64x64/apps/velmarin.png
./usr/share/icons/hicolor/scalable/apps/velmarin.svg
./usr/share/man/man1/velmarin.1.gz
./usr/share/man/ru/man1/velmarin.1.gz
./usr/share/mime/packages/velmarin-network.xml"
[ "$files" = "$expected" ] || fail "files differ from the expected ones:
$(diff <(echo "$expected") <(echo "$files"))"
awk '$2 != "root/root" {print "not owned by root: " $0; bad=1} END {exit bad}' <<<"$listing" ||
  fail "ownership"
awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" {print; bad=1}
     $1 ~ /^-/ && $6 == "./usr/bin/velmarin" && $1 != "-rwxr-xr-x" {print; bad=1}
     $1 ~ /^-/ && $6 != "./usr/bin/velmarin" && $1 != "-rw-r--r--" {print; bad=1}
     END {exit bad}' <<<"$listing" || fail "modes"

root=$out/root
dpkg-deb -x "$deb" "$root"
readelf -S "$root/usr/bin/velmarin" | grep -q '\.debug_info' && fail "the program is not stripped"
desktop-file-validate "$root/usr/share/applications/velmarin.desktop" || fail "desktop entry"
for page in man/man1 man/ru/man1; do
  gzip -t "$root/usr/share/$page/velmarin.1.gz" || fail "$page/velmarin.1.gz is not gzip"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/$page/velmarin.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page/velmarin.1: $warnings"
done
# The manual the package documents is the one the program carries.
cmp -s "$root/usr/share/doc/velmarin/velmarin-manual.html" "$build/docs/velmarin-manual.html" ||
  fail "the installed manual is not the program's"
zcat "$root/usr/share/doc/velmarin/changelog.gz" | head -n 1 | grep -q "^velmarin ($version) " ||
  fail "the changelog's first entry is not version $version"

if ! command -v lintian >/dev/null; then
  echo "lintian is not installed: not run"
  echo "package: ok"
  exit 0
fi
lintian --tag-display-limit 0 "$deb" >"$out/lintian.log" 2>&1
cat "$out/lintian.log"
grep -q '^E: ' "$out/lintian.log" && fail "lintian reports errors"
# A warning stays only when the list of kept warnings names it (with its reason).
unlisted=$(sed -n 's/^W: velmarin[^:]*: \([^ ]*\).*/\1/p' "$out/lintian.log" | sort -u |
           grep -vxF -f <(sed 's/#.*//; s/[[:space:]].*//; /^$/d' "$kept"))
[ -z "$unlisted" ] || fail "lintian warnings not in $(basename "$kept"): $unlisted"
echo "package: ok"
