# Starts an X server and an audio server for the tests when none is there.
# Sourced by the test command; both are stopped when it exits.

SERVICE_PIDS=()
stop_services() {
    for pid in "${SERVICE_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    if [ -n "${OWN_PULSE:-}" ]; then pulseaudio --kill 2>/dev/null || true; fi
}
trap stop_services EXIT

start_display() {
    if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then return 0; fi
    local display
    for display in $(seq 90 120); do
        [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] || break
    done
    Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    SERVICE_PIDS+=($!)
    export DISPLAY=":$display"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
    echo "Xvfb did not start" >&2
    return 1
}

# PulseAudio with a null sink, so that sound reaches a server whose monitor
# the tests can record.
start_audio() {
    export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/suminosuke-runtime.XXXXXX)}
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
