#!/bin/bash
# quit_after_sound_test.sh PROBE ROUNDS: the probe (QuitAfterSound.cpp) quits
# at a random moment after a sound started and ends as the program does,
# ROUNDS times, five at a time; every run must end with status 0. Needs an
# X server and an audio server; skipped (77) without them.
set -euo pipefail
probe=$1 rounds=$2
[ -n "${DISPLAY:-}" ] || { echo "SKIPPED: no X server (DISPLAY)"; exit 77; }
pactl info >/dev/null 2>&1 || { echo "SKIPPED: no audio server"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
sox -n -r 24000 -c 1 -b 16 "$work/長.wav" synth 2 sine 440 vol 0.1
batch() {
    local bad=0
    for _ in $(seq "$1"); do
        (cd "$work" && QT_QPA_PLATFORM=xcb timeout 30 "$probe" 長.wav $((RANDOM % 400)) end) >/dev/null 2>&1 ||
            bad=$((bad + 1))
    done
    echo "$bad"
}
for part in 1 2 3 4 5; do batch $((rounds / 5)) >"$work/bad-$part" & done
wait
abnormal=$(cat "$work"/bad-* | paste -sd+ | bc)
echo "$rounds quits right after a sound started: $abnormal ended abnormally"
[ "$abnormal" -eq 0 ]
