#!/usr/bin/env bash
# The Windows build and its tests under Wine: cross-compiles (scripts/build-windows.sh), then runs
# every test program of that build through Wine, in a Wine prefix made new for this run.
# Usage: scripts/test-windows.sh [build-folder]   (default: build-windows)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$here/build-windows}")"

# Everything: the plug-ins, the tools, the installer and the test programs of the areas whose
# tests build for Windows so far (cmake/VantiroWindows.cmake lists them).
"$here/scripts/build-windows.sh" "$build"

# The prefix of the last run goes: nothing a test left there reaches this one. The new one is made
# before the tests start, outside their time limits.
rm -rf "$build/wine"
"$here/scripts/wine-run.sh" --root "$build/wine" --prepare
status=0
(cd "$build" && ctest --output-on-failure --timeout 900 -j 2) || status=1
if [ -d "$build/wine/prefix" ]; then
    WINEPREFIX="$build/wine/prefix" wineserver --kill 2>/dev/null || true
fi

# The Windows render tool against the Linux one (built by scripts/build-windows.sh above): audio
# within 1e-6 on a table of settings, and full states that travel both ways byte for byte.
bash "$here/tests/tools/WindowsRenderCheck.sh" "$here/build/vantiro-render" "$build/vantiro-render.exe" || status=1

# The installer, in and out silently, in a Wine prefix of its own.
installer="$(ls "$build"/VantiroQM5217-*-win64-setup.exe)"
bash "$here/tests/packaging/WindowsInstallerCheck.sh" "$installer" "$here" "$here/build" || status=1
exit $status
