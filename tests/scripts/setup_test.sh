#!/bin/bash
# SPDX-License-Identifier: MIT
# The run command without a display, and before anything is built; the test
# command's X server and runtime folder; the package lists.
#   setup_test.sh SOURCE_DIR
set -euo pipefail

source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf -- "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Stand-ins for every command that installs, configures or builds: each call
# is written to a log that must stay empty.
mkdir "$scratch/bin"
for tool in apt-get sudo dpkg-query cmake ninja; do
    printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\n' "$tool" "$scratch" >"$scratch/bin/$tool"
    chmod 755 "$scratch/bin/$tool"
done
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PATH="$scratch/bin:$PATH" BUILD="$scratch/build" \
        "$@" >"$scratch/out" 2>"$scratch/err" && status=0 || status=$?
}

# case | environment | arguments | what its one line of stderr says
while IFS='|' read -r name environment arguments expected; do
    rm -f "$scratch/calls"
    # shellcheck disable=SC2086
    run ${environment:+env $environment} "$source_dir/scripts/run" $arguments
    [ "$status" -ne 0 ] || fail "$name: scripts/run succeeded"
    [ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "$name: stderr is not one line: $(cat "$scratch/err")"
    grep -q -- "$expected" "$scratch/err" || fail "$name: stderr lacks '$expected': $(cat "$scratch/err")"
    [ ! -s "$scratch/out" ] || fail "$name: wrote to stdout: $(cat "$scratch/out")"
    [ ! -e "$scratch/calls" ] || fail "$name: installed or built: $(cat "$scratch/calls")"
    [ ! -e "$scratch/build" ] || fail "$name: made the build folder"
done <<'CASES'
no display|||needs a graphical session
no display, no build either||--no-build|needs a graphical session
an empty DISPLAY|DISPLAY=||needs a graphical session
nothing built yet|WAYLAND_DISPLAY=wayland-0|--no-build|is not built yet
CASES

# The package command refuses a maintainer without a name and an address,
# the README's placeholder among them, before it installs or builds.
while IFS= read -r maintainer; do
    rm -f "$scratch/calls"
    run "$source_dir/scripts/package" "$maintainer"
    [ "$status" -eq 2 ] || fail "scripts/package '$maintainer': exit status $status"
    [ "$(wc -l <"$scratch/err")" -eq 1 ] && grep -q 'Name <address>' "$scratch/err" ||
        fail "scripts/package '$maintainer': not one line asking for a name and an address: $(cat "$scratch/err")"
    [ ! -e "$scratch/calls" ] || fail "scripts/package '$maintainer': installed or built: $(cat "$scratch/calls")"
done <<'CASES'

NAME <ADDRESS>
<hanako@example.jp>
Hanako Yamada hanako@example.jp
CASES

# The package lists: comments on lines of their own and after a package, and
# a working command that stands in for its package. The stand-in dpkg-query
# knows only "present" as installed; apt-get logs what it was asked for and
# the DEBIAN_FRONTEND it got; sudo logs its call and runs the command as it
# is. Whoever runs the test, root or not, the real package manager is never
# reached.
mkdir -p "$scratch/lists/scripts" "$scratch/pkg"
printf '#!/bin/sh\n[ "$3" = present ] && printf "install ok installed"\n' >"$scratch/pkg/dpkg-query"
printf '#!/bin/sh\necho "apt-get[${DEBIAN_FRONTEND:-}] $*" >>"%s/calls"\n' "$scratch" >"$scratch/pkg/apt-get"
printf '#!/bin/sh\necho "sudo $*" >>"%s/calls"\nexec env -u DEBIAN_FRONTEND "$@"\n' "$scratch" >"$scratch/pkg/sudo"
printf '#!/bin/sh\nexit 0\n' >"$scratch/pkg/works"
printf '#!/bin/sh\nexit 1\n' >"$scratch/pkg/broken"
chmod 755 "$scratch/pkg/"*
cat >"$scratch/lists/scripts/list.txt" <<'LIST'
# a comment of its own
present
missing   # a trailing comment
   indented#a comment without a space

stood-in command=works
not-stood-in command=broken # its command fails
not-on-path command=nowhere
LIST
printf 'present two words\n' >"$scratch/lists/scripts/bad.txt"
# install_from PATH LIST...: install_packages with the stand-ins of PATH.
install_from() {
    local path=$1
    shift
    rm -f "$scratch/calls"
    (cd "$scratch/lists" && PATH="$path" bash -c \
        'source "$0/scripts/common.sh"; install_packages "$@"' "$source_dir" "$@") \
        >"$scratch/out" 2>"$scratch/err" && status=0 || status=$?
}
# The same as another user: `id -u` says 1000, whoever runs the test.
mkdir "$scratch/user"
printf '#!/bin/sh\n[ "$1" = -u ] && echo 1000 || echo pupil\n' >"$scratch/user/id"
chmod 755 "$scratch/user/id"
wanted='install -y -q --no-install-recommends missing indented not-stood-in not-on-path'
for user in root other; do
    path="$scratch/pkg:$PATH"
    [ "$user" = root ] || path="$scratch/user:$path"
    install_from "$path" list.txt
    [ "$status" -eq 0 ] || fail "$user: install_packages failed on comments: $(cat "$scratch/err")"
    grep -q "^apt-get\[noninteractive\] $wanted\$" "$scratch/calls" ||
        fail "$user: install_packages did not ask for exactly the missing packages, non-interactively: $(cat "$scratch/calls" 2>/dev/null)"
    if [ "$user" = other ] || [ "$(id -u)" -ne 0 ]; then
        [ "$(grep -c '^sudo ' "$scratch/calls")" -eq 2 ] ||
            fail "$user: the update and the install did not both go through sudo: $(cat "$scratch/calls")"
    else
        ! grep -q '^sudo ' "$scratch/calls" || fail "root: install_packages called sudo: $(cat "$scratch/calls")"
    fi
done
# Another user without sudo: one line that says what is needed, before
# anything is announced or installed. PATH holds the stand-ins and the
# commands the script needs, but no sudo.
mkdir "$scratch/nosudo"
for tool in bash sed grep; do ln -s "$(command -v "$tool")" "$scratch/nosudo/$tool"; done
cp "$scratch/pkg/"* "$scratch/nosudo/"
rm "$scratch/nosudo/sudo"
install_from "$scratch/user:$scratch/nosudo" list.txt
[ "$status" -ne 0 ] || fail "install_packages succeeded without sudo"
[ "$(wc -l <"$scratch/err")" -eq 1 ] && grep -q "needs root or sudo.*adduser pupil sudo" "$scratch/err" ||
    fail "without sudo, no one line saying what is needed: $(cat "$scratch/err")"
[ ! -s "$scratch/out" ] || fail "without sudo, something was announced: $(cat "$scratch/out")"
[ ! -e "$scratch/calls" ] || fail "without sudo, something was called: $(cat "$scratch/calls")"
install_from "$scratch/pkg:$PATH" bad.txt
[ "$status" -ne 0 ] || fail "install_packages took a line of three words"
grep -q "scripts/bad.txt: the line 'present two words'" "$scratch/err" ||
    fail "install_packages did not name the bad line: $(cat "$scratch/err")"
[ ! -e "$scratch/calls" ] || fail "install_packages installed from a bad list: $(cat "$scratch/calls")"

# The test command's X server: one that cannot start says why, and leaves
# nothing behind.
cat >"$scratch/bin/Xvfb" <<'FAKE'
#!/bin/sh
echo "Fatal server error: no screens found" >&2
exit 1
FAKE
chmod 755 "$scratch/bin/Xvfb"
services() {
    env -u DISPLAY -u XDG_RUNTIME_DIR TMPDIR="$scratch" PATH="$1:$PATH" bash -c \
        'set -euo pipefail; source "$0/scripts/services.sh"; start_display; start_audio; echo "$DISPLAY $XDG_RUNTIME_DIR"' \
        "$source_dir" >"$scratch/out" 2>"$scratch/err" && status=0 || status=$?
}
services "$scratch/bin"
[ "$status" -ne 0 ] || fail "start_display succeeded without an X server"
grep -q 'Xvfb did not start' "$scratch/err" || fail "no word that Xvfb did not start: $(cat "$scratch/err")"
grep -q 'no screens found' "$scratch/err" || fail "Xvfb's own reason is not shown: $(cat "$scratch/err")"
rm "$scratch/bin/Xvfb"

if command -v Xvfb >/dev/null && command -v xdpyinfo >/dev/null && command -v pulseaudio >/dev/null; then
    before=$(find "$scratch" -maxdepth 1 -name 'suminosuke-*' 2>/dev/null | sort)
    services "$scratch/bin"
    [ "$status" -eq 0 ] || fail "start_display and start_audio failed: $(cat "$scratch/err")"
    read -r display runtime <"$scratch/out"
    [[ "$display" =~ ^:[0-9]+$ ]] || fail "DISPLAY is '$display'"
    [ -n "$runtime" ] && [ ! -e "$runtime" ] || fail "the runtime folder $runtime is left behind"
    [ ! -e "/tmp/.X11-unix/X${display#:}" ] || fail "the X server on $display still runs"
    after=$(find "$scratch" -maxdepth 1 -name 'suminosuke-*' 2>/dev/null | sort)
    [ "$before" = "$after" ] || fail "left behind in $scratch: $(comm -13 <(echo "$before") <(echo "$after"))"
else
    echo "no Xvfb, xdpyinfo or pulseaudio here: the started servers are not checked"
fi

# Started without building, the run folder gets the default speed.dat back
# where it was deleted, and keeps a saved one. The program stands in as a
# script that prints the file it finds.
mkdir -p "$scratch/built/run"
printf '#!/bin/sh\ncat speed.dat\n' >"$scratch/built/suminosuke"
chmod 755 "$scratch/built/suminosuke"
for saved in '' ' 9 '; do
    rm -f "$scratch/built/run/speed.dat"
    [ -z "$saved" ] || printf '%s\r\n' "$saved" >"$scratch/built/run/speed.dat"
    env WAYLAND_DISPLAY=wayland-0 PATH="$scratch/bin:$PATH" BUILD="$scratch/built" \
        "$source_dir/scripts/run" --no-build >"$scratch/out" 2>"$scratch/err" && status=0 || status=$?
    expected=$(cat "$source_dir/data/speed.dat")
    [ -z "$saved" ] || expected=$saved
    [ "$status" -eq 0 ] && [ "$(tr -d '\r' <"$scratch/out")" = "$(printf '%s' "$expected" | tr -d '\r')" ] ||
        fail "scripts/run --no-build with speed.dat '${saved:-deleted}' started with '$(cat "$scratch/out")': $(cat "$scratch/err")"
done

[ "$failures" -eq 0 ] || exit 1
echo "set-up: all checks passed"
