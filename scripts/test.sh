#!/usr/bin/env bash
# README command two: installs what is missing, builds, and runs every test.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build"

"$here/scripts/build.sh" "$build"

cd "$build"
# GUI and hosting tests need a display; xvfb-run gives each run its own virtual one.
xvfb-run -a ctest --output-on-failure --timeout 900 -j 2
