#!/usr/bin/env bash
# Cross-compiles the Windows 64-bit build in Release with Debian's MinGW-w64: the C libraries it
# links first (scripts/windows-libraries.sh), then the project's targets, or only those named.
# Building everything ends with the installer, which also carries the manual and the VST3 preset
# files that the Linux build (build/, built here as far as they need) makes.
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

if [ ${#targets[@]} -eq 0 ]; then
    # The deliverables side by side at the top of the build folder, as the render tool already is.
    artefacts="$build/VantiroQM5217_artefacts/Release"
    rm -rf "$build/VantiroQM5217.vst3"
    cp -r "$artefacts/VST3/VantiroQM5217.vst3" "$artefacts/VST/VantiroQM5217.dll" "$artefacts/Standalone/VantiroQM5217.exe" "$build/"

    "$here/scripts/build.sh" "$here/build" vantiro_manual vantiro_host_presets vantiro-render
    "$here/scripts/make-windows-installer.sh" "$build" "$here/build"
fi
