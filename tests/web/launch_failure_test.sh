#!/bin/bash
# SPDX-License-Identifier: MIT
# The browser test where Chromium cannot start, as in a container without a
# usable sandbox: it must fail at once, with Chromium's own words, and leave
# no server behind to keep the test's output open.
#   launch_failure_test.sh NODE BROWSER_TEST SERVE
set -euo pipefail

node=$1 browser_test=$2 serve=$3
scratch=$(mktemp -d)
trap 'rm -rf -- "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

mkdir "$scratch/site"
cat >"$scratch/chromium" <<'FAKE'
#!/bin/sh
echo "[1:1:ERROR:zygote_host_impl_linux.cc(127)] No usable sandbox! Update your kernel or see the SUID sandbox's documentation." >&2
exit 1
FAKE
chmod 755 "$scratch/chromium"

# The output goes to a file, not a pipe, so that a server left running could
# not hold this script up; it is looked for afterwards.
SUMINOSUKE_CHROMIUM="$scratch/chromium" timeout 60 "$node" "$browser_test" "$scratch/site" "$serve" \
    /bin/true "$scratch" "$scratch/out" >"$scratch/log" 2>&1 && status=0 || status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "the browser test ended with status $status"
grep -q 'Chromium (.*) ended with status 1; it said:' "$scratch/log" || fail "no word that Chromium ended: $(cat "$scratch/log")"
grep -q 'No usable sandbox!' "$scratch/log" || fail "Chromium's own message is not shown: $(cat "$scratch/log")"
# The server is started with the site's folder as its argument.
for pid in $(pgrep -f -- "$scratch/site" || true); do
    fail "the server (process $pid) still runs"
    kill "$pid"
done

[ "$failures" -eq 0 ] || exit 1
echo "launch failure: all checks passed"
