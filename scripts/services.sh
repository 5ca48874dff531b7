# SPDX-License-Identifier: MIT
# Starts an X server and an audio server for the tests when none is there.
# Sourced by the test command; what it started is stopped, and the runtime
# folder it made is removed, when the command exits.

SERVICE_PIDS=()
SERVICE_DIRS=()
stop_services() {
    if [ -n "${OWN_PULSE:-}" ]; then pulseaudio --kill 2>/dev/null || true; fi
    for pid in "${SERVICE_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${SERVICE_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
    for dir in "${SERVICE_DIRS[@]}"; do rm -rf -- "$dir"; done
}
trap stop_services EXIT

# Xvfb picks a free display itself and writes its number to the descriptor
# it is given, so that runs side by side never race for one.
start_display() {
    if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then return 0; fi
    if ! command -v Xvfb >/dev/null 2>&1; then
        echo "Xvfb が見つかりません / Xvfb is not installed (package xvfb)" >&2
        return 1
    fi
    local dir
    dir=$(mktemp -d "${TMPDIR:-/tmp}/suminosuke-xvfb.XXXXXX")
    SERVICE_DIRS+=("$dir")
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" >"$dir/log" 2>&1 &
    SERVICE_PIDS+=($!)
    local pid=$!
    for _ in $(seq 100); do
        [ -s "$dir/display" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$dir/display" ]; then
        echo "Xvfb が起動しませんでした / Xvfb did not start:" >&2
        sed 's/^/  /' "$dir/log" >&2
        return 1
    fi
    export DISPLAY=":$(head -n 1 "$dir/display")"
    unset WAYLAND_DISPLAY
}

# PulseAudio with a null sink, so that sound reaches a server whose monitor
# the tests can record.
start_audio() {
    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/suminosuke-runtime.XXXXXX")
        SERVICE_DIRS+=("$XDG_RUNTIME_DIR")
        export XDG_RUNTIME_DIR
    fi
    chmod 700 "$XDG_RUNTIME_DIR"
    if pactl info >/dev/null 2>&1; then return 0; fi
    OWN_PULSE=1
    pulseaudio --daemonize=yes --exit-idle-time=-1 --disallow-exit -n \
        --load="module-native-protocol-unix" \
        --load="module-null-sink sink_name=suminosuke_null" \
        --load="module-always-sink" >/dev/null 2>&1 || true
    for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
    pactl set-default-sink suminosuke_null >/dev/null 2>&1 || echo "PulseAudio did not start; sound tests will say so" >&2
}
