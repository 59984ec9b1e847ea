#!/usr/bin/env bash
# Configures and builds in Release: everything (plug-ins, tools, tests, benchmarks), or only the
# targets named.
# Usage: scripts/build.sh [build-folder [target...]]   (default: build, everything)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
shift || true

"$here/scripts/bootstrap.sh"

# ccache: paths below the checkout are hashed relative to it, so another clone reuses the cache.
export CCACHE_BASEDIR="$here"
export CCACHE_NOHASHDIR=1

generator=()
if command -v ninja >/dev/null 2>&1 && [ ! -f "$build/Makefile" ]; then
    generator=(-G Ninja)
fi

targets=()
for target in "$@"; do targets+=(--target "$target"); done

cmake -S "$here" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
