#!/usr/bin/env bash
# The Windows render tool under Wine against the Linux one: the same input and settings give the
# same audio within 1e-6, and a full-state document written by either system loads in the other
# and is written back byte for byte, so a project moves between the systems unchanged. The
# Windows side's output rules: an output is replaced whole or not at all, nothing staged is left
# behind, and NUL is written in place.
# Usage: WindowsRenderCheck.sh LINUX_TOOL WINDOWS_TOOL.exe
set -uo pipefail
linux_tool="$(realpath "$1")"
windows_tool="$(realpath "$2")"

work="$(mktemp -d)"
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
export HOME="$work/home"
mkdir -p "$HOME"
trap 'wineserver --kill >/dev/null 2>&1; rm -rf "$work"' EXIT

# shellcheck source=../common/Checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../common/Checks.sh"

wine=wine
command -v wine64 >/dev/null 2>&1 && wine=wine64
if ! wineboot --init >"$work/wineboot.log" 2>&1 || ! wineserver --wait; then
    cat "$work/wineboot.log" >&2
    check "the Wine prefix is made" false
    report_checks
    exit
fi
windows() { "$wine" "$windows_tool" --quiet "$@"; }
linux() { "$linux_tool" --quiet "$@"; }

# The largest sample of the difference of two float WAV files.
largest_difference() {
    sox -m -v 1 "$1" -v -1 "$2" -n stat 2>&1 | awk '/^Maximum amplitude/ { max = $3 } /^Minimum amplitude/ { min = -$3 } END { print (max > min ? max : min) }'
}
within() { awk -v d="$1" -v limit="$2" 'BEGIN { exit !(d <= limit) }'; }

# Two seconds of a stereo chord, 24 bits: enough for every LFO shape to move.
sox -n -r 48000 -c 2 -b 24 "$work/input.wav" synth 2 sine 220 sine 331 gain -6

declare -a table=(
    "default|"
    "square, deep|--set depth=0.9 --set tremoloType=0.5"
    "triangle, stereo, shaped|--set tremoloType=1 --set stereo=1 --set shape=0.2"
    "synced 1/8 at 140 BPM|--set sync=1 --set rateSync=0.45 --tempo 140"
    "fast, quiet, mono in stereo out|--set rate=0.95 --set level=0.3 --stereo"
    "effect off|--set onBypass=0"
)

for row in "${table[@]}"; do
    name="${row%%|*}"
    read -r -a settings <<< "${row#*|}"
    linux "${settings[@]}" --float "$work/input.wav" "$work/linux.wav" >/dev/null 2>&1
    (cd "$work" && windows "${settings[@]}" --float input.wav windows.wav) >/dev/null 2>&1
    if [ ! -s "$work/linux.wav" ] || [ ! -s "$work/windows.wav" ]; then
        check "$name: both systems render" false
        continue
    fi
    difference="$(largest_difference "$work/linux.wav" "$work/windows.wav")"
    check "$name: Windows renders as Linux does (largest difference $difference)" within "$difference" 0.000001
    rm -f "$work/linux.wav" "$work/windows.wav"
done

# A full state from each system, read by the other and written back.
state_settings=(--set depth=0.37 --set tremoloType=1 --set sync=1 --set rateSync=0.6 --program 5 --channel B)
linux "${state_settings[@]}" --no-audio --write-state "$work/from-linux.xml" >/dev/null 2>&1
(cd "$work" && windows --state from-linux.xml --no-audio --write-state back-from-windows.xml) >/dev/null 2>&1
check "a Linux state loads on Windows and is written back the same" \
    cmp -s "$work/from-linux.xml" "$work/back-from-windows.xml"

(cd "$work" && windows "${state_settings[@]}" --no-audio --write-state from-windows.xml) >/dev/null 2>&1
linux --state "$work/from-windows.xml" --no-audio --write-state "$work/back-from-linux.xml" >/dev/null 2>&1
check "a Windows state loads on Linux and is written back the same" \
    cmp -s "$work/from-windows.xml" "$work/back-from-linux.xml"
check "both systems write the same state" \
    cmp -s "$work/from-linux.xml" "$work/from-windows.xml"

# The output rules on Windows, in a folder of their own: after each run it holds only what it
# should (a staged file left behind would show up here).
outputs="$work/outputs"
mkdir -p "$outputs"
cp "$work/input.wav" "$outputs/input.wav"
listing() { (cd "$outputs" && ls -A | tr '\n' ' '); }
printf 'an earlier take' >"$outputs/take.wav"

(cd "$outputs" && windows --set depth=0.5 input.wav take.wav) >/dev/null 2>&1
check "an existing output is replaced by the render" \
    test "$(head -c 4 "$outputs/take.wav")" = RIFF
check "a finished render leaves nothing staged beside its output (left: $(listing))" \
    test "$(listing)" = "input.wav take.wav "

cp "$outputs/take.wav" "$work/take-before.wav"
(cd "$outputs" && windows --set depth=1.5 input.wav take.wav) >/dev/null 2>&1
check "a refused render leaves the existing output as it was" cmp -s "$outputs/take.wav" "$work/take-before.wav"
(cd "$outputs" && windows input.wav missing-folder/take.wav) >/dev/null 2>&1
check "a render into a folder that is not there fails and stages nothing (left: $(listing))" \
    test "$(listing)" = "input.wav take.wav "

status=0
(cd "$outputs" && windows input.wav NUL) >/dev/null 2>&1 || status=$?
check "NUL is written in place, like the device it is (status $status)" test "$status" -eq 0
check "writing to NUL makes no file (left: $(listing))" test "$(listing)" = "input.wav take.wav "

report_checks
