#!/usr/bin/env bash
# Cross-compiles the Windows 64-bit build in Release with Debian's MinGW-w64: the C libraries it
# links first (scripts/windows-libraries.sh), then the project's targets, or only those named.
# Usage: scripts/build-windows.sh [build-folder [target...]]   (default: build-windows, everything)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$here/build-windows}")"
shift || true

"$here/scripts/bootstrap.sh"
"$here/scripts/windows-libraries.sh" "$build"

export CCACHE_BASEDIR="$here"
export CCACHE_NOHASHDIR=1

juce_config="$(dirname "$(dpkg -L juce-modules-source | grep -m 1 '/JUCEConfig.cmake$')")"

targets=()
for target in "$@"; do targets+=(--target "$target"); done

cmake -S "$here" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$here/cmake/windows/MinGW-w64-x86_64.cmake" \
    -DVANTIRO_WINDOWS_LIBRARIES="$build/libraries/prefix" \
    -DJUCE_DIR="$juce_config" \
    -DVANTIRO_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
