#!/bin/bash
# SPDX-License-Identifier: MIT
# The voices are made again exactly: scripts/make-voices run twice writes the
# same files byte for byte, and the same as the build wrote, so a package
# built twice ships the same sounds. A few voices stand for all of them: the
# greeting, voices in two groups and with several readings, a single short
# sound with room around it, a sentence of writing mode and the soft sound
# of a right stroke.
#   reproducible_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail

source_dir=$1
build=$2
readonly Stems="m1 絵 海 明 理 writing-kind-word writing-right"
tool="$build/tools/voices/suminosuke-voice-texts"
if [ ! -x "$tool" ]; then
    echo "SKIPPED: $tool is not built"
    exit 0
fi
scratch=$(mktemp -d)
trap 'rm -rf -- "$scratch"' EXIT

# A build folder of its own whose voice-texts tool prints only those voices,
# with the build's voice Mei where it has one.
mkdir -p "$scratch/build/tools/voices"
"$tool" 2>/dev/null >"$scratch/all-texts"
for stem in $Stems; do
    grep -P "^$stem\t" "$scratch/all-texts"
done >"$scratch/texts"
printf '#!/bin/sh\ncat "%s"\n' "$scratch/texts" >"$scratch/build/tools/voices/suminosuke-voice-texts"
chmod 755 "$scratch/build/tools/voices/suminosuke-voice-texts"
[ -d "$build/mei" ] && ln -s "$(cd "$build/mei" && pwd)" "$scratch/build/mei"

for run in 1 2; do
    "$source_dir/scripts/make-voices" "$scratch/build" "$scratch/voices$run" >/dev/null
done
if [ ! -s "$scratch/voices1/m1.wav" ]; then
    echo "SKIPPED: no synthesiser to speak the voices with (see scripts/make-voices)"
    exit 0
fi

failures=0
for stem in $Stems; do
    if ! cmp -s "$scratch/voices1/$stem.wav" "$scratch/voices2/$stem.wav"; then
        echo "FAIL: $stem.wav differs between two runs" >&2
        failures=$((failures + 1))
    fi
    # The build made its voices with the same script, synthesiser and voice.
    if [ -s "$build/voices/$stem.wav" ] && ! cmp -s "$scratch/voices1/$stem.wav" "$build/voices/$stem.wav"; then
        echo "FAIL: $stem.wav differs from the one in $build/voices" >&2
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] && echo "the voices of $Stems made again byte for byte"
exit $((failures > 0))
