#!/usr/bin/env bash
# Runs a Windows program of the build under Wine, headless, in a throw-away Wine prefix and home
# folder below ROOT (made on first use), and exits with the program's status. The Windows build's
# CMake runs every test program through it (CMAKE_CROSSCOMPILING_EMULATOR); scripts/test.sh
# removes ROOT before each run, so every run starts from a new prefix.
# Usage: scripts/wine-run.sh --root ROOT [--text] PROGRAM.exe [argument...]
#        scripts/wine-run.sh --root ROOT --prepare
#   --text     the program writes text: Windows line ends become Unix ones (test listings are
#              parsed line by line, and a test name must not end in a carriage return); a run
#              that fails without writing anything is Wine not starting it, and is tried again once
#   --prepare  only makes the prefix (a minute's work that no test's time limit should pay)
set -euo pipefail

root=""
text=false
prepare=false
while [ $# -gt 0 ]; do
    case "$1" in
        --root) root="$(realpath -m "$2")"; shift 2 ;;
        --text) text=true; shift ;;
        --prepare) prepare=true; shift ;;
        *) break ;;
    esac
done
if [ -z "$root" ] || { [ $# -eq 0 ] && ! $prepare; }; then
    echo "usage: wine-run.sh --root ROOT [--text] PROGRAM.exe [argument...] | --root ROOT --prepare" >&2
    exit 2
fi

mkdir -p "$root/home"
export HOME="$root/home"
export WINEPREFIX="$root/prefix"
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko installer dialog may wait for a click in a headless run.
export WINEDLLOVERRIDES="mscoree=;mshtml="
# Console programs need no display; a GUI test brings its own (xvfb-run) and keeps it.
export DISPLAY="${DISPLAY:-}"

wine=wine
if command -v wine64 >/dev/null 2>&1; then
    wine=wine64
fi

# Test programs run two at a time: the first to come makes the prefix, the other waits for it.
(
    flock 9
    if [ ! -f "$WINEPREFIX/.made" ]; then
        if ! wineboot --init >"$root/wineboot.log" 2>&1; then
            echo "wine-run: making the Wine prefix $WINEPREFIX failed:" >&2
            cat "$root/wineboot.log" >&2
            exit 1
        fi
        wineserver --wait
        touch "$WINEPREFIX/.made"
    fi
) 9>"$root/.prefix-lock"
if $prepare; then
    exit 0
fi

if $text; then
    # A program of ours always writes something (a test program its banner first): one that ends
    # in failure having written nothing never started, which Wine rarely does under load. That
    # start is tried once more; any other outcome is the program's own.
    output="$(mktemp)"
    trap 'rm -f "$output"' EXIT
    # The output goes on as it comes (a test that hangs still shows how far it got); the copy
    # only tells whether anything came.
    for attempt in 1 2; do
        set +e
        "$wine" "$@" | tee "$output" | tr -d '\r'
        status="${PIPESTATUS[0]}"
        set -e
        if [ "$status" -eq 0 ] || [ -s "$output" ] || [ "$attempt" -eq 2 ]; then
            break
        fi
        echo "wine-run: $1 ended with status $status before writing anything; starting it once more" >&2
    done
    exit "$status"
else
    exec "$wine" "$@"
fi
