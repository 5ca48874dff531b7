# SPDX-License-Identifier: MIT
# Shared by the run and test commands: installs the missing Debian packages
# and builds the program. Source it from the repository's root.
set -euo pipefail

ROOT=$(pwd)
BUILD=${BUILD:-$ROOT/build}

# The stroke files and voices are named by their kanji and the windows'
# titles are Japanese: packing them (CPack's tar) and finding the windows
# (xdotool) need a UTF-8 locale, which a bare machine may not set.
if [ "$(locale charmap 2>/dev/null)" != UTF-8 ]; then
    export LC_ALL=C.UTF-8
fi

# install_packages LIST... installs what the package lists of scripts/ name
# and this machine lacks. A list holds a Debian package a line; `#` starts a
# comment, on a line of its own or after the package. After the package a
# line may give `command=NAME`: a NAME on PATH that answers `NAME --version`
# stands in for the package (a tool installed from elsewhere, whose package
# would conflict with it).
install_packages() {
    local list package stand_in rest missing=()
    for list in "$@"; do
        [ -r "$ROOT/scripts/$list" ] || { echo "install_packages: no package list scripts/$list" >&2; return 1; }
        while read -r package stand_in rest; do
            [ -n "$package" ] || continue
            if [ -n "$rest" ] || { [ -n "$stand_in" ] && [ "${stand_in#command=}" = "$stand_in" ]; }; then
                echo "install_packages: scripts/$list: the line '$package $stand_in $rest' is not a package with an optional command=NAME" >&2
                return 1
            fi
            dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' && continue
            stand_in=${stand_in#command=}
            [ -n "$stand_in" ] && "$stand_in" --version >/dev/null 2>&1 && continue
            missing+=("$package")
        done < <(sed 's/#.*//' "$ROOT/scripts/$list")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    # As anyone but root the packages are installed through sudo, which is
    # looked for before anything is announced.
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "install_packages: 足りないパッケージを入れるには root か sudo が必要です / installing the missing packages needs root or sudo, which is not installed: as root, run 'apt-get install sudo' and 'adduser $(id -un) sudo', or 'apt-get install --no-install-recommends ${missing[*]}'" >&2
            return 1
        fi
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    # sudo drops the caller's environment: the variable goes on its command line.
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# The program opens its windows on the desktop's display; without one there
# is nothing to build it for. An explicit Qt platform counts as one.
need_display() {
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
        echo "$1: 墨乃介にはグラフィカルな画面が必要です（DISPLAY も WAYLAND_DISPLAY もありません） / 墨乃介 needs a graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set" >&2
        exit 1
    fi
}

# configure [cmake options...]
configure() {
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
}

# configure_for_running: a new build folder leaves the tests out, whose
# packages the run and web lists lack; a folder the test command made keeps
# them.
configure_for_running() {
    if [ -f "$BUILD/CMakeCache.txt" ]; then
        configure
    else
        configure -DSUMINOSUKE_TESTS=OFF
    fi
}

# build [cmake options...] configures and builds everything.
build() {
    configure "$@"
    cmake --build "$BUILD" -j"$(nproc)"
}

# prepare_run_dir DIR [--fetch]: the folder the program runs in, with the
# stroke files, the voices and speed.dat. A saved speed.dat is never
# overwritten. With --fetch the voice Mei is fetched first where the build
# folder lacks it.
prepare_run_dir() {
    local dir=$1 fetch=()
    [ "${2:-}" = --fetch ] && fetch=(--fetch)
    mkdir -p "$dir"
    if compgen -G "$ROOT/data/strokes/*.mem" >/dev/null; then
        cp "$ROOT"/data/strokes/*.mem "$dir/"
    fi
    if [ -x "$ROOT/scripts/make-voices" ]; then
        "$ROOT/scripts/make-voices" "${fetch[@]}" "$BUILD" "$BUILD/voices"
    fi
    if compgen -G "$BUILD/voices/*.wav" >/dev/null; then
        cp "$BUILD"/voices/*.wav "$dir/"
    fi
    [ -e "$dir/speed.dat" ] || cp "$ROOT/data/speed.dat" "$dir/speed.dat"
}

# report_voices COMMAND: where the voices are not Mei's, says so as the last
# line before the program starts, so that it is not lost among the build's
# lines: the children would hear the fallback voice (or nothing).
report_voices() {
    if ! compgen -G "$BUILD/voices/*.wav" >/dev/null; then
        echo "$1: 声がありません。墨乃介は音なしで動きます（理由は上の make-voices の行） / there are no voices: the program runs silent (the make-voices line above says why)" >&2
    elif [ ! -s "$BUILD/mei/mei_normal.htsvoice" ] || ! command -v open_jtalk >/dev/null 2>&1; then
        echo "$1: 声は予備の声（espeak-ng）で作りました。声 Mei が使えません（理由は上の make-voices の行） / the voices are the fallback voice (espeak-ng), not Mei: the make-voices line above says why; once that is mended, $1 makes them again with Mei" >&2
    fi
}

# start_program: the built program in its run folder.
start_program() {
    cd "$BUILD/run"
    exec "$BUILD/suminosuke" "$@"
}
