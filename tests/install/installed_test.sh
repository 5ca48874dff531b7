#!/bin/bash
# SPDX-License-Identifier: MIT
# The installed program as users meet it: installed into a prefix of its own,
# started from the installed launcher on an X server of its own by users who
# are not root, each with an empty home. The first user selects a kanji and
# saves a level, which the next start keeps; a second user starts from the
# default level; the installation never changes.
#   installed_test.sh BUILD_DIR BINDIR DATADIR
set -euo pipefail

build=$1 bindir=$2 datadir=$3

# Under /tmp, where the other users can reach it.
scratch=$(mktemp -d /tmp/suminosuke-install.XXXXXX)
chmod 755 "$scratch"
xvfb_pid= program_pid=
cleanup() {
    [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf -- "$scratch"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
    if [ -n "${DISPLAY:-}" ] && [ ! -e "$build/install_e2e-failure.png" ]; then
        import -display "$DISPLAY" -window root "$build/install_e2e-failure.png" 2>/dev/null &&
            echo "screen at the first failure: $build/install_e2e-failure.png" >&2
    fi
}
stop() { fail "$*"; exit 1; }

prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" || { cat "$scratch/install.log" >&2; exit 1; }
data="$prefix/$datadir/suminosuke"
prefix_listing() {
    (cd "$prefix" && find . -printf '%y %m %U %p %l\n' | LC_ALL=C sort && find . -type f -exec sha256sum {} + | LC_ALL=C sort)
}
installed_before=$(prefix_listing)
rm -f "$build/install_e2e-failure.png"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || stop "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$scratch/display")"

# The two users. The program must not start a sound server of its own.
if [ "$(id -u)" -eq 0 ]; then
    user_a=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    user_b=(setpriv --reuid=65533 --regid=65534 --clear-groups)
    echo "users: uid 65534 and uid 65533"
else
    user_a=() user_b=()
    echo "not root: both users are the current user, each with a home of their own"
fi
printf 'autospawn = no\n' >"$scratch/pulse-client.conf"
make_home() {
    local dir="$scratch/$1" uid=$2
    mkdir -p "$dir/home" "$dir/runtime"
    chmod 700 "$dir/home" "$dir/runtime"
    [ "$(id -u)" -ne 0 ] || chown -R "$uid:65534" "$dir"
    echo "$dir"
}
dir_a=$(make_home user-a 65534)
dir_b=$(make_home user-b 65533)

# Screen places, in pixels, of what the test clicks. With no window manager
# the windows open with their client areas at their design places; the
# program runs at factor 1 (--scale=1, handed on by the launcher).
main_client=(19 74)         # 285, 1110 twips
dialog_client=(73 108)      # 1095, 1620 twips
katsu=(68 76)               # 活, Command10, centre of 840, 960, 375, 375
quit_button=(304 332)       # Command1, centre of 1080, 4800, 6975, 375
raise_button=(152 32)       # Image2 above "おそく", centre of 2040, 240, 480, 480
save_button=(264 24)        # Command1 of the dialog, centre of 3360, 120, 1215, 495

click() {
    local -n origin=$1 place=$2
    xdotool mousemove $((origin[0] + place[0])) $((origin[1] + place[1])) click 1
    sleep 0.3
}
find_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
# wait_window NAME [TENTHS]: the window's id once it shows, within
# TENTHS / 10 seconds (30 s unless given).
wait_window() {
    local wid
    for _ in $(seq $(( ${2:-300} / 2 ))); do
        wid=$(find_window "$1")
        [ -n "$wid" ] && { echo "$wid"; return 0; }
        sleep 0.2
    done
    return 1
}
wait_window_gone() {
    for _ in $(seq 100); do
        [ -z "$(find_window "$1")" ] && return 0
        sleep 0.2
    done
    return 1
}
expect_speed_file() {
    local file=$1 level=$2 expected
    expected=$(printf ' %s \r\n' "$level" | od -An -c)
    for _ in $(seq 50); do
        [ "$(od -An -c <"$file" 2>/dev/null)" = "$expected" ] && return 0
        sleep 0.2
    done
    fail "$file holds '$(od -An -c <"$file" 2>/dev/null)', not level $level"
}

# start USER_DIR AS_USER...: starts the installed launcher as that user.
start() {
    local dir=$1
    shift
    env -i HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" PATH=/usr/bin:/bin LANG=C.UTF-8 \
        DISPLAY="$DISPLAY" PULSE_CLIENTCONFIG="$scratch/pulse-client.conf" \
        "$@" "$prefix/$bindir/suminosuke" --scale=1 >>"$dir/program.log" 2>&1 &
    program_pid=$!
    main_window=$(wait_window '^墨乃介 Ver') || { cat "$dir/program.log" >&2; stop "the main window did not open"; }
}
# The speed dialog: one step up from the level in force, then "登  録".
raise_and_save() {
    xdotool mousemove "${main_client[0]}" "$((main_client[1] + 150))"
    xdotool windowfocus --sync "$main_window"
    xdotool key alt+s
    wait_window '^スピードへんこう$' >/dev/null || stop "Alt+S did not open the speed dialog"
    click dialog_client raise_button
    click dialog_client save_button
    wait_window_gone '^スピードへんこう$' || fail "the speed dialog stayed open after saving"
}
quit() {
    local box
    click main_client quit_button
    box=$(wait_window '^終了確認$') || stop "the quit button asked nothing"
    xdotool windowfocus --sync "$box"
    xdotool key Return
    for _ in $(seq 50); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.2; done
    if kill -0 "$program_pid" 2>/dev/null; then stop "the program did not end on OK"; fi
    wait "$program_pid" || fail "the program ended with status $?"
    program_pid=
}

work_a="$dir_a/home/.local/share/suminosuke"
work_b="$dir_b/home/.local/share/suminosuke"

echo "== first user, first start"
start "$dir_a" "${user_a[@]}"
expect_speed_file "$work_a/speed.dat" 5
if [ -e "$data/strokes/活.mem" ]; then
    [ "$(readlink "$work_a/活.mem")" = "$data/strokes/活.mem" ] || fail "活.mem is not linked to the installed one"
else
    fail "no 活.mem installed"
fi
[ -e "$data/voices/活.wav" ] || echo "note: no voices installed"
click main_client katsu
# A message box titled "墨乃介" reports a file that could not be read.
if error_box=$(wait_window '^墨乃介$' 30); then
    fail "selecting 活 showed an error message"
    xdotool windowfocus --sync "$error_box"
    xdotool key Return
fi
raise_and_save
expect_speed_file "$work_a/speed.dat" 6
quit

echo "== first user, second start"
expect_speed_file "$work_a/speed.dat" 6
start "$dir_a" "${user_a[@]}"
expect_speed_file "$work_a/speed.dat" 6
raise_and_save
expect_speed_file "$work_a/speed.dat" 7
quit

echo "== second user"
start "$dir_b" "${user_b[@]}"
expect_speed_file "$work_b/speed.dat" 5
raise_and_save
expect_speed_file "$work_b/speed.dat" 6
expect_speed_file "$work_a/speed.dat" 7
quit

# The working directories hold the links and speed.dat, nothing else.
for work in "$work_a" "$work_b"; do
    others=$(find "$work" -mindepth 1 ! -type l ! -name speed.dat)
    [ -z "$others" ] || fail "unexpected files in $work: $others"
done
[ "$(prefix_listing)" = "$installed_before" ] || fail "the installation changed:
$(diff <(echo "$installed_before") <(prefix_listing))"

[ "$failures" -eq 0 ] || exit 1
echo "installed program: all checks passed"
