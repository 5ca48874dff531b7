# Shared by the run and test commands: installs the missing Debian packages
# and builds the program. Source it from the repository's root.
set -euo pipefail

ROOT=$(pwd)
BUILD=${BUILD:-$ROOT/build}

install_packages() {
    local wanted missing=()
    wanted=$(grep -v '^#' "$ROOT/scripts/packages.txt" | grep -v '^$')
    for package in $wanted; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build() {
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$BUILD" -j"$(nproc)"
}

# The folder the program runs in: stroke files, voices and speed.dat. A saved
# speed.dat is never overwritten.
prepare_run_dir() {
    local dir=$1
    mkdir -p "$dir"
    if compgen -G "$ROOT/data/strokes/*.mem" >/dev/null; then
        cp "$ROOT"/data/strokes/*.mem "$dir/"
    fi
    if [ -x "$ROOT/scripts/make-voices" ]; then
        "$ROOT/scripts/make-voices" "$BUILD" "$BUILD/voices"
    fi
    if compgen -G "$BUILD/voices/*.wav" >/dev/null; then
        cp "$BUILD"/voices/*.wav "$dir/"
    fi
    [ -e "$dir/speed.dat" ] || cp "$ROOT/data/speed.dat" "$dir/speed.dat"
}
