#!/bin/bash
# SPDX-License-Identifier: MIT
# Prints the Debian changelog of the package:
#   changelog.sh SOURCE_DIR PACKAGE VERSION MAINTAINER
# One entry for VERSION whose items are the subjects of the commits in the
# source tree's history, oldest first, dated by the newest commit, so that the
# same tree always gives the same file. From a tree without its history (a
# source archive) the entry names the version alone, dated SOURCE_DATE_EPOCH
# or now.
set -euo pipefail

source_dir=$1 package=$2 version=$3 maintainer=$4

item() {
    # Debian's changelog lines stay within 80 columns.
    fold -s -w 74 <<<"$1" | sed -e 's/ *$//' -e '1s/^/  * /' -e '2,$s/^/    /'
}

printf '%s (%s) unstable; urgency=medium\n\n' "$package" "$version"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$source_dir" log --reverse --format=%s | while IFS= read -r subject; do
        item "$subject"
    done
    date=$(git -C "$source_dir" log -1 --format=%aD)
else
    item "Version $version."
    date=$(LC_ALL=C date -R ${SOURCE_DATE_EPOCH:+-d "@$SOURCE_DATE_EPOCH"})
fi
printf '\n -- %s  %s\n' "$maintainer" "$date"
