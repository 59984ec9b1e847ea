#!/usr/bin/env bash
# Fuzzes the plug-in's document readers (host state, current-program state, preset files) with
# libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer.
# Usage: scripts/fuzz.sh [seconds]   (default 600). Crashes are saved in tests/fuzz/regressions,
# which the normal test run replays.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-600}"
build="$here/build-fuzz"

"$here/scripts/bootstrap.sh"
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTIRO_FUZZ=ON >/dev/null
cmake --build "$build" --target vantiro_patch_fuzzer --parallel "$(nproc)"

work="$build/corpus"
mkdir -p "$work"
"$build/tests/fuzz/vantiro_patch_fuzzer" "$work" "$here/tests/fuzz/corpus" \
    -max_total_time="$seconds" -max_len=1048577 -timeout=10 -rss_limit_mb=4096 \
    -dict="$here/tests/fuzz/patch.dict" \
    -artifact_prefix="$here/tests/fuzz/regressions/" -print_final_stats=1
