#!/bin/bash
# SPDX-License-Identifier: MIT
# Fetching the voice Mei where it cannot be had: a filter that re-signs
# HTTPS with a certificate the machine does not trust, the same filter
# trusted but handing out other bytes, a proxy that is not there (from the
# environment and from apt's configuration), no network, no curl. Each says
# in one line why and what to do, and leaves no voice behind.
#   fetch_voice_test.sh SOURCE_DIR
set -euo pipefail

source_dir=$1
fetch=$source_dir/scripts/fetch-voice
scratch=$(mktemp -d)
proxy_pid=
trap '[ -z "$proxy_pid" ] || kill "$proxy_pid" 2>/dev/null; rm -rf -- "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

for tool in curl openssl python3; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 0; }
done

# No proxy or certificate settings of this machine reach the cases but the
# ones they give.
printf '' >"$scratch/apt.conf"
clean=(env -u https_proxy -u HTTPS_PROXY -u ALL_PROXY -u all_proxy -u no_proxy -u NO_PROXY
       -u CURL_CA_BUNDLE -u SSL_CERT_FILE -u SSL_CERT_DIR HOME="$scratch" APT_CONFIG="$scratch/apt.conf")

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=registry.npmjs.org \
    -addext subjectAltName=DNS:registry.npmjs.org \
    -keyout "$scratch/filter.key" -out "$scratch/filter.crt" 2>/dev/null
printf 'a page of the filter, not the package\n' >"$scratch/body"
python3 "$source_dir/tests/scripts/tls_proxy.py" "$scratch/filter.crt" "$scratch/filter.key" "$scratch/body" \
    >"$scratch/port" &
proxy_pid=$!
for _ in $(seq 50); do [ -s "$scratch/port" ] && break; sleep 0.1; done
filter="http://127.0.0.1:$(cat "$scratch/port")"
# A port of 127.0.0.1 that nothing listens on.
closed=http://127.0.0.1:$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
printf 'Acquire::https::Proxy "%s";\n' "$closed" >"$scratch/apt-proxy.conf"
mkdir "$scratch/nocurl"
ln -s "$(command -v mktemp)" "$scratch/nocurl/mktemp"

# case | environment | what the one line says
while IFS='|' read -r name environment expected; do
    rm -rf "$scratch/mei"
    # shellcheck disable=SC2086
    "${clean[@]}" $environment "$BASH" "$fetch" "$scratch/mei" >"$scratch/out" 2>"$scratch/err" &&
        status=0 || status=$?
    [ "$status" -eq 1 ] || fail "$name: exit status $status"
    [ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "$name: stderr is not one line: $(cat "$scratch/err")"
    grep -q -- "^fetch-voice: the voice Mei cannot be had: .*$expected" "$scratch/err" ||
        fail "$name: stderr lacks '$expected': $(cat "$scratch/err")"
    [ ! -s "$scratch/out" ] || fail "$name: wrote to stdout: $(cat "$scratch/out")"
    [ -z "$(ls -A "$scratch/mei" 2>/dev/null)" ] || fail "$name: left files in the voice's folder"
    [ -z "${SHOW:-}" ] || cat "$scratch/err"
done <<CASES
a filter that re-signs HTTPS|https_proxy=$filter|certificate is not one this machine trusts.*update-ca-certificates
the filter trusted, other bytes|https_proxy=$filter CURL_CA_BUNDLE=$scratch/filter.crt|does not have the expected SHA-256
a proxy that is not there|HTTPS_PROXY=$closed|cannot be reached through the proxy $closed
apt's proxy, not there|APT_CONFIG=$scratch/apt-proxy.conf|cannot be reached through the proxy $closed
no curl|PATH=$scratch/nocurl|curl is not installed
CASES

# No network at all: a network namespace of its own has none.
if unshare -rn true 2>/dev/null; then
    unshare -rn "${clean[@]}" "$BASH" "$fetch" "$scratch/mei" 2>"$scratch/err" && status=0 || status=$?
    [ "$status" -eq 1 ] && grep -q 'cannot be reached, no network.*https_proxy=' "$scratch/err" ||
        fail "no network: status $status, $(cat "$scratch/err")"
else
    echo "no network namespace can be made here: the case without a network is not checked"
fi

[ "$failures" -eq 0 ] || exit 1
echo "fetch-voice: all checks passed"
