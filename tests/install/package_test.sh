#!/bin/bash
# SPDX-License-Identifier: MIT
# The Debian package: it is refused without a maintainer, builds, declares
# its dependencies, and holds the whole installation under /usr with its
# manual pages and changelog. The package stays in PACKAGE_DIR for the
# lintian test.
#   package_test.sh BUILD_DIR PACKAGE_DIR
set -euo pipefail

build=$1 package_dir=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
# A maintainer for this test only; a real package names whoever builds it.
readonly Maintainer='suminosuke package test <package-test@suminosuke.invalid>'

scratch=$(mktemp -d)
trap 'rm -rf -- "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Without a name and an address cpack stops at once and says which variable
# to set.
while IFS= read -r maintainer; do
    if (cd "$build" && cpack -G DEB -B "$scratch/refused" -D "CPACK_DEBIAN_PACKAGE_MAINTAINER=$maintainer") \
            >"$scratch/refused.log" 2>&1; then
        fail "a package was built with the maintainer '$maintainer'"
    elif ! grep -q SUMINOSUKE_DEB_MAINTAINER "$scratch/refused.log"; then
        fail "the refusal of '$maintainer' does not name SUMINOSUKE_DEB_MAINTAINER: $(cat "$scratch/refused.log")"
    fi
done <<'CASES'

The 墨乃介 developers
<package-test@suminosuke.invalid>
package test <package-test>
package test package-test@suminosuke.invalid
CASES
[ -z "$(find "$scratch/refused" -name '*.deb' 2>/dev/null)" ] || fail "a refused package left a .deb"

rm -rf -- "$package_dir"
(cd "$build" && cpack -G DEB -B "$package_dir" -D "CPACK_DEBIAN_PACKAGE_MAINTAINER=$Maintainer") >"$scratch/cpack.log" 2>&1 || {
    cat "$scratch/cpack.log" >&2
    exit 1
}
packages=("$package_dir"/suminosuke_*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || { echo "FAIL: no single .deb in ${packages[*]}" >&2; exit 1; }
deb=${packages[0]}

dpkg-deb --info "$deb"
field() { dpkg-deb --field "$deb" "$1"; }

depends=$(field Depends)
# Named by hand, and found by dpkg-shlibdeps in the program's libraries.
for package in fonts-ipafont-gothic qt6-translations-l10n libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6multimedia6; do
    grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
# The program uses Qt's public API only, so the package takes any build of Qt
# 6 that Debian ships rather than the one it was built with.
! grep -q "abi" <<<"$depends" || fail "Depends pins the Qt build: $depends"
[ "$(field Section)" = education ] || fail "Section is '$(field Section)'"
[ "$(field Package)" = suminosuke ] || fail "Package is '$(field Package)'"
[ "$(field Maintainer)" = "$Maintainer" ] || fail "Maintainer is '$(field Maintainer)'"
[ "$(field Description | wc -l)" -ge 2 ] || fail "Description has no long text"

dpkg-deb --extract "$deb" "$scratch/root"
root="$scratch/root"
for file in usr/bin/suminosuke usr/libexec/suminosuke/suminosuke \
            usr/share/applications/suminosuke.desktop usr/share/suminosuke/speed.dat \
            usr/share/doc/suminosuke/copyright usr/share/doc/suminosuke/changelog.gz \
            usr/share/man/man1/suminosuke.1.gz usr/share/man/ja/man1/suminosuke.1.gz; do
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

# The changelog: this version, every commit, the maintainer.
changelog=$(zcat "$root/usr/share/doc/suminosuke/changelog.gz")
[ "$(head -n 1 <<<"$changelog")" = "suminosuke ($(field Version)) unstable; urgency=medium" ] ||
    fail "the changelog begins with '$(head -n 1 <<<"$changelog")'"
grep -q "^ -- $Maintainer  " <<<"$changelog" || fail "the changelog lacks the maintainer's line: $changelog"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    [ "$(grep -c '^  \* ' <<<"$changelog")" -eq "$(git -C "$source_dir" rev-list --count HEAD)" ] ||
        fail "the changelog does not list every commit: $changelog"
fi

# Both manual pages show without a complaint from groff, each in its
# language, with the options, the environment and the user's files.
for page in man1 ja/man1; do
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$root/usr/share/man/$page/suminosuke.1.gz" \
           2>"$scratch/man.log" | sed 's/.\x08//g') || fail "man cannot show $page"
    [ ! -s "$scratch/man.log" ] || fail "man complains about $page: $(cat "$scratch/man.log")"
    for word in --scale= --help SUMINOSUKE_SCALE XDG_DATA_HOME suminosuke/speed.dat; do
        grep -qF -- "$word" <<<"$text" || fail "$page does not mention $word"
    done
    case $page in
        man1) heading=OPTIONS ;;
        *) heading=オプション ;;
    esac
    grep -qx "$heading" <<<"$text" || fail "$page has no heading $heading"
done
# The English page reads the same under the POSIX locale (over ssh, on a
# server): nothing in it needs more than ASCII.
text=$(env -u LANG -u LANGUAGE LC_ALL=C MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/suminosuke.1.gz" \
       2>"$scratch/man.log") || fail "man cannot show the English page under the POSIX locale"
[ ! -s "$scratch/man.log" ] || fail "man complains about the English page under the POSIX locale: $(cat "$scratch/man.log")"
! LC_ALL=C grep -q '[^[:print:][:space:]]' <<<"$text" || fail "the English page is not plain ASCII: $(LC_ALL=C grep -n '[^[:print:][:space:]]' <<<"$text" | head -3)"

# Every stroke file of the source tree, and every voice of the build, is in it.
count() { find "$1" -maxdepth 1 -name "$2" 2>/dev/null | wc -l; }
strokes=$(count "$source_dir/data/strokes" '*.mem')
[ "$(count "$root/usr/share/suminosuke/strokes" '*.mem')" -eq "$strokes" ] || fail "stroke files missing from the package"
voices=$(count "$build/voices" '*.wav')
[ "$(count "$root/usr/share/suminosuke/voices" '*.wav')" -eq "$voices" ] || fail "voices missing from the package"
echo "package holds $strokes stroke files and $voices voices"

[ "$failures" -eq 0 ] || exit 1
echo "package: all checks passed"
