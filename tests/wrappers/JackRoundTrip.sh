#!/usr/bin/env bash
# The Standalone under JACK, end to end: a private JACK server on the dummy driver, the Standalone
# with a fresh home (so it has no saved audio settings), and the round-trip client that checks
# its ports and compares what it plays with the render tool's output. Everything started here is
# stopped on every way out; every wait has a limit.
# Usage: JackRoundTrip.sh STANDALONE ROUND_TRIP_CLIENT
set -euo pipefail
standalone="$1"
client="$2"

work="$(mktemp -d)"
pids=()

stop_everything() {
    local pid i
    # Last started, first stopped: the Standalone (and the display it may have) before the server.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid="${pids[$i]}"
        kill -TERM "$pid" 2>/dev/null || continue
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap stop_everything EXIT
trap 'exit 143' TERM INT

# A server of our own, never one started on demand by a client.
export JACK_DEFAULT_SERVER="vantiro-round-trip-$$"
export JACK_NO_START_SERVER=1
export JACK_NO_AUDIO_RESERVATION=1

jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
pids+=($!)
if ! timeout 30 jack_wait --wait --timeout 20 --server "$JACK_DEFAULT_SERVER" >"$work/jack_wait.log" 2>&1; then
    echo "the JACK server did not start:" >&2
    cat "$work/jackd.log" >&2
    exit 1
fi

# The GUI tests' display (xvfb-run), or one of our own.
if [ -z "${DISPLAY:-}" ]; then
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
    export DISPLAY=":$(cat "$work/display")"
fi

mkdir "$work/home"
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_DOCUMENTS_DIR HOME="$work/home" \
    "$standalone" >"$work/standalone.log" 2>&1 &
pids+=($!)

status=0
VANTIRO_ROUND_TRIP_DIR="$work" timeout --kill-after=10 300 "$client" || status=$?

if [ "$status" -ne 0 ]; then
    echo "--- jackd:" >&2
    cat "$work/jackd.log" >&2
    echo "--- the Standalone:" >&2
    cat "$work/standalone.log" >&2
    echo "--- its settings:" >&2
    cat "$work/home/.config/"*.settings >&2 2>/dev/null || true
fi
exit "$status"
