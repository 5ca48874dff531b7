#!/bin/bash
# The Debian package: it builds, declares its dependencies, and holds the
# whole installation under /usr.
#   package_test.sh BUILD_DIR
set -euo pipefail

build=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

scratch=$(mktemp -d)
trap 'rm -rf -- "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) || {
    cat "$scratch/cpack.log" >&2
    exit 1
}
packages=("$scratch"/out/suminosuke_*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || { echo "FAIL: no single .deb in ${packages[*]}" >&2; exit 1; }
deb=${packages[0]}

dpkg-deb --info "$deb"
field() { dpkg-deb --field "$deb" "$1"; }

depends=$(field Depends)
# Named by hand, and found by dpkg-shlibdeps in the program's libraries.
for package in fonts-ipafont-gothic qt6-translations-l10n libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6multimedia6; do
    grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
[ "$(field Section)" = education ] || fail "Section is '$(field Section)'"
[ "$(field Package)" = suminosuke ] || fail "Package is '$(field Package)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ "$(field Description | wc -l)" -ge 2 ] || fail "Description has no long text"

dpkg-deb --extract "$deb" "$scratch/root"
root="$scratch/root"
for file in usr/bin/suminosuke usr/libexec/suminosuke/suminosuke \
            usr/share/applications/suminosuke.desktop usr/share/suminosuke/speed.dat \
            usr/share/doc/suminosuke/copyright; do
    [ -f "$root/$file" ] || fail "package lacks /$file"
done
for size in 32 48 64 128 256; do
    icon="$root/usr/share/icons/hicolor/${size}x$size/apps/suminosuke.png"
    [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x$size" ] || fail "no ${size}x$size icon"
done
[ -x "$root/usr/bin/suminosuke" ] || fail "launcher not executable"
[ ! -e "$root/usr/local" ] || fail "package holds /usr/local"
desktop-file-validate "$root/usr/share/applications/suminosuke.desktop" || fail "packaged menu entry invalid"
if readelf -d "$root/usr/libexec/suminosuke/suminosuke" | grep -Eq 'RPATH|RUNPATH'; then
    fail "the packaged program has a library path: $(readelf -d "$root/usr/libexec/suminosuke/suminosuke" | grep -E 'RPATH|RUNPATH')"
fi

# Every stroke file of the source tree, and every voice of the build, is in it.
count() { find "$1" -maxdepth 1 -name "$2" 2>/dev/null | wc -l; }
strokes=$(count "$source_dir/data/strokes" '*.mem')
[ "$(count "$root/usr/share/suminosuke/strokes" '*.mem')" -eq "$strokes" ] || fail "stroke files missing from the package"
voices=$(count "$build/voices" '*.wav')
[ "$(count "$root/usr/share/suminosuke/voices" '*.wav')" -eq "$voices" ] || fail "voices missing from the package"
echo "package holds $strokes stroke files and $voices voices"

[ "$failures" -eq 0 ] || exit 1
echo "package: all checks passed"
