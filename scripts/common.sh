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
# stands in for the package (an npm that comes with a Node.js from elsewhere,
# whose package conflicts with Debian's npm).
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
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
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

# start_program: the built program in its run folder.
start_program() {
    cd "$BUILD/run"
    exec "$BUILD/suminosuke" "$@"
}
