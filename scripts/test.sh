#!/usr/bin/env bash
# README command two: installs what is missing, builds, and runs every test and the formatting check.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build"

"$here/scripts/build.sh" "$build"

# The audio path under ThreadSanitizer: a small separate build without the plug-in or GUI.
tsan="$here/build-tsan"
export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=1
cmake -S "$here" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTIRO_TSAN=ON >/dev/null
cmake --build "$tsan" --parallel "$(nproc)"

status=0
# Every C++ file of ours as .clang-format says.
"$here/scripts/format.sh" || status=1
# GUI and hosting tests need a display; xvfb-run gives each run its own virtual one.
(cd "$build" && xvfb-run -a ctest --output-on-failure --timeout 900 -j 2) || status=1
(cd "$tsan" && ctest --output-on-failure --timeout 900) || status=1
# The Windows build, cross-compiled, and its tests under Wine.
"$here/scripts/test-windows.sh" "$here/build-windows" || status=1
exit $status
