#!/usr/bin/env bash
# Builds our LV2 plug-in and the peer benchmark host, then prints the table of ns per frame
# of our LV2 build against the tremolo LV2 plug-ins that Debian packages (bench/README.md,
# "Against other tremolos"). The peers are installed by scripts/bootstrap.sh.
# Usage: scripts/bench-peers.sh [benchmark options]   (see: scripts/bench-peers.sh --help)
# The build folder is build/, or $VANTIRO_BUILD_DIR.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VANTIRO_BUILD_DIR:-$here/build}"

"$here/scripts/bootstrap.sh"

if [ ! -f "$build/CMakeCache.txt" ]; then
    generator=()
    command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
    cmake -S "$here" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi

log="$build/bench-peers-build.log"
if ! cmake --build "$build" --parallel "$(nproc)" --target VantiroQM5217_LV2 vantiro_lv2_bench >"$log" 2>&1; then
    cat "$log"
    exit 1
fi

exec "$build/bench/lv2/vantiro_lv2_bench" "$@"
