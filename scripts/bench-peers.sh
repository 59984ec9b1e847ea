#!/usr/bin/env bash
# Builds our LV2 plug-in and the peer benchmark host, then prints the table of ns per frame
# of our LV2 build against the tremolo LV2 and LADSPA plug-ins that Debian packages
# (bench/README.md, "Against other tremolos"). It installs what only it needs: lilv and
# ladspa.h, which its host is built on, and the peer plug-ins.
# Usage: scripts/bench-peers.sh [benchmark options]   (see: scripts/bench-peers.sh --help)
# The build folder is build/, or $VANTIRO_BUILD_DIR.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VANTIRO_BUILD_DIR:-$here/build}"

"$here/scripts/bootstrap.sh" liblilv-dev ladspa-sdk calf-plugins guitarix-lv2 tap-plugins

# Configured every time: a build folder made before lilv was installed has no benchmark target.
generator=()
if command -v ninja >/dev/null 2>&1 && [ ! -f "$build/Makefile" ]; then
    generator=(-G Ninja)
fi
export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=1
cmake -S "$here" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null

log="$build/bench-peers-build.log"
if ! cmake --build "$build" --parallel "$(nproc)" --target VantiroQM5217_LV2 vantiro_lv2_bench >"$log" 2>&1; then
    cat "$log"
    exit 1
fi

exec "$build/bench/lv2/vantiro_lv2_bench" "$@"
