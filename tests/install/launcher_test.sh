#!/bin/bash
# SPDX-License-Identifier: MIT
# The launcher on its own, in a small installation of its own whose program
# only records where and how it was started:
#   launcher_test.sh LAUNCHER BINDIR LIBEXECDIR DATADIR
set -euo pipefail
shopt -s nullglob

launcher=$1 bindir=$2 libexecdir=$3 datadir=$4

scratch=$(readlink -f -- "$(mktemp -d)")
trap 'rm -rf -- "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

prefix="$scratch/prefix with space"
data="$prefix/$datadir/suminosuke"
mkdir -p "$prefix/$bindir" "$prefix/$libexecdir/suminosuke" "$data/strokes" "$data/voices"
cp "$launcher" "$prefix/$bindir/suminosuke"
cat >"$prefix/$libexecdir/suminosuke/suminosuke" <<'EOF'
#!/bin/bash
case "${1:-}" in
--launcher-error | --launcher-notice)
    printf '%s\n' "$@" >>"$MESSAGE_LOG"
    [ "$1" = --launcher-notice ]
    exit
    ;;
esac
pwd >"$PROGRAM_LOG"
printf '%s\n' "$@" >>"$PROGRAM_LOG"
[ -z "${CHARMAP_LOG:-}" ] || echo "$(locale charmap) ${LANG:-}" >"$CHARMAP_LOG"
EOF
chmod 755 "$prefix/$bindir/suminosuke" "$prefix/$libexecdir/suminosuke/suminosuke"
printf '1\n' >"$data/strokes/活.mem"
printf '2\n' >"$data/strokes/一.mem"
printf 'RIFF' >"$data/voices/活.wav"
printf 'RIFF' >"$data/voices/m1.wav"
printf ' 5 \r\n' >"$data/speed.dat"
printf 'not a stroke file\n' >"$data/strokes/NOTICE"

prefix_listing() {
    (cd "$prefix" && find . -printf '%y %m %p %l\n' | LC_ALL=C sort && find . -type f -exec sha256sum {} + | LC_ALL=C sort)
}

# What the launcher is started through (empty: directly).
launch_wrapper=()

# launch HOME XDG_DATA_HOME [ARGS...]: starts the launcher with a clean
# environment (no XDG_DATA_HOME when empty) and a display, if only a made-up
# one; the program's record ends up in $scratch/log, the messages it was
# asked to show in $scratch/messages and the launcher's stderr in
# $scratch/stderr. The installation must come out unchanged.
launch() {
    local home=$1 xdg=$2 before status=0
    shift 2
    mkdir -p "$home"
    local environment=(HOME="$home" PATH=/usr/bin:/bin PROGRAM_LOG="$scratch/log" LANG=C.UTF-8
                       MESSAGE_LOG="$scratch/messages" DISPLAY=:launcher-test)
    [ -z "$xdg" ] || environment+=(XDG_DATA_HOME="$xdg")
    rm -f "$scratch/log" "$scratch/messages"
    before=$(prefix_listing)
    env -i "${environment[@]}" "${launch_wrapper[@]}" "$prefix/$bindir/suminosuke" "$@" 2>"$scratch/stderr" || status=$?
    [ "$(prefix_listing)" = "$before" ] || fail "the installation was changed:
$(diff <(echo "$before") <(prefix_listing))"
    return "$status"
}

# expect_work_dir DIR: the program ran in DIR, which links to every installed
# stroke and sound file and holds a speed.dat of its own.
expect_work_dir() {
    local work=$1 file name
    [ "$(head -n 1 "$scratch/log" 2>/dev/null)" = "$work" ] || fail "program not started in $work: $(cat "$scratch/log" 2>/dev/null)"
    for file in "$data"/strokes/*.mem "$data"/voices/*.wav; do
        name=$(basename "$file")
        [ "$(readlink "$work/$name")" = "$file" ] || fail "$work/$name does not link to $file"
    done
    [ -f "$work/speed.dat" ] && [ ! -L "$work/speed.dat" ] || fail "$work/speed.dat is not a file of its own"
    [ ! -e "$work/NOTICE" ] || fail "NOTICE linked into $work"
}

# First start: the working directory is made under ~/.local/share, with the
# default speed.dat; arguments reach the program.
home="$scratch/home of 一郎"
launch "$home" "" -style fusion
work="$home/.local/share/suminosuke"
expect_work_dir "$work"
cmp -s "$work/speed.dat" "$data/speed.dat" || fail "first speed.dat is not the default"
[ "$(tail -n 2 "$scratch/log")" = "$(printf -- '-style\nfusion')" ] || fail "arguments not passed on"

# Later start after an upgrade: the user's speed.dat stays as it is, a file the
# upgrade removed loses its link, a new file gets one, and a link into an
# earlier installation is pointed at this one.
printf ' 12 \r\n' >"$work/speed.dat"
rm "$data/strokes/一.mem"
printf '3\n' >"$data/strokes/右.mem"
ln -sfn "/old/prefix/share/suminosuke/voices/活.wav" "$work/活.wav"
launch "$home" ""
expect_work_dir "$work"
[ "$(cat "$work/speed.dat")" = "$(printf ' 12 \r')" ] || fail "the user's speed.dat was changed"
[ ! -L "$work/一.mem" ] || fail "link to the removed 一.mem kept"

# A speed.dat that the user made read-only, or removed, is the user's affair:
# the first is left alone, the second comes back as the default.
chmod 444 "$work/speed.dat"
launch "$home" ""
[ "$(stat -c %a "$work/speed.dat")" = 444 ] || fail "read-only speed.dat changed"
rm -f "$work/speed.dat"
launch "$home" ""
cmp -s "$work/speed.dat" "$data/speed.dat" || fail "removed speed.dat not made again"
[ -w "$work/speed.dat" ] || fail "copied speed.dat is not writable"

# Under a umask that lets everyone write: the folders the launcher makes are
# the user's alone, and the first speed.dat is readable by all and writable
# by its owner only.
home="$scratch/home umask"
previous_umask=$(umask)
umask 000
launch "$home" ""
umask "$previous_umask"
for folder in .local .local/share .local/share/suminosuke; do
    [ "$(stat -c %a "$home/$folder")" = 700 ] || fail "~/$folder made with mode $(stat -c %a "$home/$folder") under umask 000"
done
[ "$(stat -c %a "$home/.local/share/suminosuke/speed.dat")" = 644 ] || fail "the first speed.dat is not 644 under umask 000"

# A relative HOME would put the per-user folder wherever the launcher was
# started: it is refused in the launcher's window, and nothing is made.
mkdir -p "$scratch/started here"
rm -f "$scratch/log" "$scratch/messages"
if (cd "$scratch/started here" && env -i HOME=relative/home PATH=/usr/bin:/bin PROGRAM_LOG="$scratch/log" \
    LANG=C.UTF-8 MESSAGE_LOG="$scratch/messages" DISPLAY=:launcher-test "$prefix/$bindir/suminosuke" 2>"$scratch/stderr"); then
    fail "started with a relative HOME"
fi
[ ! -e "$scratch/log" ] || fail "relative HOME: the program was started"
[ "$(head -n 1 "$scratch/messages" 2>/dev/null)" = --launcher-error ] || fail "relative HOME: no error window"
grep -qF "「relative/home」" "$scratch/messages" 2>/dev/null || fail "relative HOME: the window does not name it: $(cat "$scratch/messages" 2>/dev/null)"
[ "$(wc -l <"$scratch/stderr")" -eq 1 ] || fail "relative HOME: not one line on stderr: $(cat "$scratch/stderr")"
[ -z "$(ls -A "$scratch/started here")" ] || fail "relative HOME: something was made where the launcher started"

# XDG_DATA_HOME is used when absolute and ignored when relative.
xdg="$scratch/データ home"
launch "$scratch/home2" "$xdg"
expect_work_dir "$xdg/suminosuke"
launch "$scratch/home3" "relative/data"
expect_work_dir "$scratch/home3/.local/share/suminosuke"

# Started through a symbolic link, as from /usr/local/bin: the launcher still
# finds its own installation.
mkdir -p "$scratch/elsewhere"
ln -s "$prefix/$bindir/suminosuke" "$scratch/elsewhere/suminosuke"
rm -f "$scratch/log"
env -i HOME="$scratch/home4" PATH=/usr/bin:/bin PROGRAM_LOG="$scratch/log" LANG=C.UTF-8 "$scratch/elsewhere/suminosuke"
expect_work_dir "$scratch/home4/.local/share/suminosuke"

# Under a locale that is not UTF-8 (none, as after a bare `su -`, or C) the
# program runs with a UTF-8 character type, the rest of the locale kept.
for locale_setting in "" LANG=C LC_ALL=C LANG=POSIX LANG=C.UTF-8; do
    rm -f "$scratch/charmap"
    env -i HOME="$scratch/home6" PATH=/usr/bin:/bin PROGRAM_LOG="$scratch/log" CHARMAP_LOG="$scratch/charmap" \
        $locale_setting "$prefix/$bindir/suminosuke"
    lang=${locale_setting#LANG=}
    [ "$lang" != "$locale_setting" ] || lang=
    [ "$(cat "$scratch/charmap" 2>/dev/null)" = "UTF-8 $lang" ] ||
        fail "under ${locale_setting:-no locale} the program ran with $(cat "$scratch/charmap" 2>/dev/null)"
done

# Without voices installed, no link is made for them.
mv "$data/voices" "$scratch/voices"
launch "$scratch/home5" ""
expect_work_dir "$scratch/home5/.local/share/suminosuke"
[ -z "$(find "$scratch/home5/.local/share/suminosuke" -name '*.wav')" ] || fail "links made without voices"
mv "$scratch/voices" "$data/voices"

# A home the user cannot write: the launcher stops before the program starts.
if [ "$(id -u)" -ne 0 ]; then
    mkdir -p "$scratch/locked"
    chmod 555 "$scratch/locked"
    if launch "$scratch/locked" "" 2>/dev/null; then fail "started without a working directory"; fi
    [ ! -e "$scratch/log" ] || fail "program started without a working directory"
fi

# expect_refused HOME WHAT TEXT: the launcher fails without starting the
# program, shows one error window naming the folder and saying TEXT, and
# writes one line on stderr.
expect_refused() {
    local home=$1 what=$2 text=$3 work="$1/.local/share/suminosuke"
    if launch "$home" ""; then fail "$what: the launcher succeeded"; fi
    [ ! -e "$scratch/log" ] || fail "$what: the program was started"
    [ "$(head -n 1 "$scratch/messages" 2>/dev/null)" = --launcher-error ] || fail "$what: no error window"
    grep -qF "「$work" "$scratch/messages" 2>/dev/null || fail "$what: the window does not name $work"
    grep -qF "$text" "$scratch/messages" 2>/dev/null || fail "$what: the window does not say $text: $(cat "$scratch/messages")"
    [ "$(wc -l <"$scratch/stderr")" -eq 1 ] || fail "$what: not one line on stderr: $(cat "$scratch/stderr")"
}

# A new per-user folder is the user's alone.
[ "$(stat -c %a "$home/.local/share/suminosuke")" = 700 ] || fail "the per-user folder is not made with mode 700"

# Per-user folders the launcher must not use.
hostile="$scratch/hostile"
mkdir -p "$hostile/file/.local/share" "$hostile/link/.local/share" "$hostile/elsewhere"
printf 'x' >"$hostile/file/.local/share/suminosuke"
expect_refused "$hostile/file" "a file" "フォルダではなくファイル"
ln -s "$hostile/elsewhere" "$hostile/link/.local/share/suminosuke"
ln -s "$hostile/elsewhere/gone.mem" "$hostile/elsewhere/活.mem"
expect_refused "$hostile/link" "a link" "リンク"
[ -L "$hostile/elsewhere/活.mem" ] || fail "a link in the folder a linked per-user folder points to was removed"
mkdir -p "$hostile/stroke/.local/share/suminosuke/活.mem/inside"
expect_refused "$hostile/stroke" "a folder in a stroke link's place" "リンクを作れません"
# Another user's folder: as root, one given to nobody; as anyone else, in a
# user and mount namespace of the test's own, a folder of root's bound over
# the per-user folder, where it belongs to the namespace's unknown user.
mkdir -p "$hostile/owner/.local/share/suminosuke"
if [ "$(id -u)" -eq 0 ]; then
    chown nobody "$hostile/owner/.local/share/suminosuke"
    expect_refused "$hostile/owner" "another user's folder" "ほかのユーザー"
elif unshare --user --map-root-user --mount true 2>/dev/null; then
    launch_wrapper=(unshare --user --map-root-user --mount bash -c 'mount --bind /usr/share "$0" && exec "$@"'
                    "$hostile/owner/.local/share/suminosuke")
    expect_refused "$hostile/owner" "another user's folder" "ほかのユーザー"
    launch_wrapper=()
else
    echo "SKIPPED: another user's folder: not root, and no user namespace here to show the launcher a folder of another owner"
fi
if [ "$(id -u)" -ne 0 ]; then
    mkdir -p "$hostile/locked/.local/share/suminosuke"
    chmod 500 "$hostile/locked/.local/share/suminosuke"
    expect_refused "$hostile/locked" "a folder the user cannot write" "書きこめません"
fi

# A speed.dat the program could never read nor save over is moved aside and
# the default put in its place; a window says so once.
for broken in dangling folder device; do
    home="$scratch/broken-$broken"
    work="$home/.local/share/suminosuke"
    mkdir -p "$work"
    case $broken in
    dangling) ln -s "$scratch/nowhere" "$work/speed.dat" ;;
    folder) mkdir "$work/speed.dat" && printf 'kept' >"$work/speed.dat/inside" ;;
    device) ln -s /dev/zero "$work/speed.dat" ;;
    esac
    launch "$home" ""
    expect_work_dir "$work"
    cmp -s "$work/speed.dat" "$data/speed.dat" || fail "$broken speed.dat not replaced by the default"
    aside=("$work"/speed.dat.broken-*)
    [ ${#aside[@]} -eq 1 ] || fail "$broken speed.dat not moved aside: $(ls -A "$work")"
    [ "$(head -n 1 "$scratch/messages" 2>/dev/null)" = --launcher-notice ] || fail "$broken speed.dat: no notice"
    grep -qF "$(basename "${aside[0]:-none}")" "$scratch/messages" 2>/dev/null || fail "$broken speed.dat: the notice does not name the file moved aside"
    [ "$broken" != folder ] || [ "$(cat "${aside[0]:-none}/inside" 2>/dev/null)" = kept ] || fail "the folder moved aside lost its content"
    launch "$home" ""
    [ ! -e "$scratch/messages" ] || fail "$broken speed.dat: the notice came again"
done

[ "$failures" -eq 0 ] || exit 1
echo "launcher: all checks passed"
