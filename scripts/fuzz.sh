#!/usr/bin/env bash
# Fuzzes with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer:
#   patch       the plug-in's document readers (host state, current-program state, preset files);
#   host-state  the built VST2, VST3 and LV2 binaries' host-state entries (chunks, component
#               state streams, LV2 state strings);
#   audio-input the render tool's audio files (WAV, RF64, AIFF, FLAC), on a 1 MiB main stack.
# Usage: scripts/fuzz.sh [seconds] [patch|host-state|audio-input]   (default 600 seconds, patch).
# Crashes are saved in tests/fuzz/regressions (host-state and audio-input: a folder of that
# name below it), which the normal test run replays.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-600}"
target="${2:-patch}"
build="$here/build-fuzz"

case "$target" in
    patch)
        fuzzer=vantiro_patch_fuzzer
        seeds="$here/tests/fuzz/corpus"
        dict="$here/tests/fuzz/patch.dict"
        artifacts="$here/tests/fuzz/regressions/"
        max_len=1048577
        ;;
    host-state)
        fuzzer=vantiro_host_state_fuzzer
        seeds="$here/tests/fuzz/host-state-corpus"
        dict="$here/tests/fuzz/host-state.dict"
        artifacts="$here/tests/fuzz/regressions/host-state/"
        # The wrappers' cap is 1 MiB plus 1 KiB; the door bytes and a little more go past it.
        max_len=1049600
        ;;
    audio-input)
        fuzzer=vantiro_audio_input_fuzzer
        seeds="$here/tests/fuzz/audio-input-corpus"
        dict="$here/tests/fuzz/audio-input.dict"
        artifacts="$here/tests/fuzz/regressions/audio-input/"
        # Enough for many chunks and FLAC frames; a file's size only scales what is walked.
        max_len=65536
        ulimit -s 1024
        ;;
    *)
        echo "usage: $0 [seconds] [patch|host-state|audio-input]" >&2
        exit 2
        ;;
esac

"$here/scripts/bootstrap.sh"
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTIRO_FUZZ=ON >/dev/null
cmake --build "$build" --target "$fuzzer" --parallel "$(nproc)"

work="$build/corpus-$target"
[ "$target" = patch ] && work="$build/corpus"
mkdir -p "$work" "$artifacts"
# -len_control=0: inputs of any length up to the cap from the first run on, not grown slowly
# from a few kilobytes (a long document is where a reader that recurses or guesses fails).
"$build/tests/fuzz/$fuzzer" "$work" "$seeds" \
    -max_total_time="$seconds" -max_len="$max_len" -len_control=0 -timeout=10 -rss_limit_mb=4096 \
    -dict="$dict" \
    -artifact_prefix="$artifacts" -print_final_stats=1
