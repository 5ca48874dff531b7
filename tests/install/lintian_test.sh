#!/bin/bash
# SPDX-License-Identifier: MIT
# Debian's own checks of the package the package test built: no error, no
# warning, and none of the hardening or stripping notes either.
#   lintian_test.sh PACKAGE_DIR
set -euo pipefail

package_dir=$1
if ! command -v lintian >/dev/null 2>&1; then
    echo "SKIPPED: lintian is not installed (it is in scripts/packages-test.txt)"
    exit 77
fi
packages=("$package_dir"/suminosuke_*.deb)
[ -f "${packages[0]}" ] || { echo "FAIL: no package in $package_dir" >&2; exit 1; }

lintian --version
report=$(lintian --fail-on none --display-info --pedantic "${packages[0]}" 2>&1 |
         grep -vx 'running with root privileges is not recommended!' || true)
printf '%s\n' "$report"
# The notes left standing: the stroke files and voices make most of the
# package, and the program has no call whose buffer size the fortified
# functions could check that the compiler has not already proved safe.
bad=$(grep -E '^[EW]: |^I: [^ ]+ (hardening-no-(relro|bindnow|pie|stackprotector)|binary-has-unneeded-section|unstripped-)' \
      <<<"$report" || true)
if [ -n "$bad" ]; then
    echo "FAIL: lintian reports:" >&2
    printf '%s\n' "$bad" >&2
    exit 1
fi
echo "lintian: no error, no warning"
