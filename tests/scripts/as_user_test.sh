#!/bin/bash
# SPDX-License-Identifier: MIT
# The script tests once more as an ordinary user, when the tests run as root
# (as in CI): what goes through sudo, and the servers and folders of someone
# who may not write everywhere, are only met so. They run as nobody, on a
# copy of scripts/, tests/scripts/ and the default speed.dat that nobody can
# read wherever the clone lies.
#   as_user_test.sh SOURCE_DIR TEST...
set -euo pipefail

source_dir=$1
shift
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: not run as root, so the script tests already ran as an ordinary user"
    exit 0
fi
command -v setpriv >/dev/null || { echo "SKIPPED: setpriv is not installed"; exit 0; }

scratch=$(mktemp -d)
trap 'rm -rf -- "$scratch"' EXIT
mkdir -p "$scratch/source/tests" "$scratch/source/data" "$scratch/home"
cp -a "$source_dir/scripts" "$scratch/source/"
cp -a "$source_dir/data/speed.dat" "$scratch/source/data/"
cp -a "$source_dir/tests/scripts" "$scratch/source/tests/"
chmod -R a+rX "$scratch"
chown 65534:65534 "$scratch/home"

failures=0
for test in "$@"; do
    echo "== $test as nobody"
    env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$scratch/home" LANG=C.UTF-8 TMPDIR=/tmp \
        setpriv --reuid=65534 --regid=65534 --clear-groups \
        bash "$scratch/source/tests/scripts/$test" "$scratch/source" || failures=$((failures + 1))
done
[ "$failures" -eq 0 ]
