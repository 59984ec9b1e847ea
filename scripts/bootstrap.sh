#!/usr/bin/env bash
# Installs every Debian package that building, testing and running the plug-in needs, and the
# packages named on the command line (scripts/bench-peers.sh names the peer benchmark's).
# Idempotent and quiet when everything is already present; safe to run on every build.
# Usage: scripts/bootstrap.sh [package...]
set -euo pipefail

packages=(
    # toolchain
    build-essential cmake pkg-config git ccache ninja-build patch
    # JUCE 7 sources (Debian) and what its modules link against
    juce-modules-source libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev
    libxcomposite-dev libxcursor-dev libxext-dev libxinerama-dev libxrandr-dev libxrender-dev
    libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev libgl-dev
    # the parser for documents from outside
    libexpat1-dev
    # plug-in format headers
    fst-dev lv2-dev
    # tests, benchmarks, the display the GUI tests run on, the fuzzer's compiler, the formatter
    libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth clang libclang-rt-14-dev clang-format
    # a window manager on the virtual display, for the tests of where the keyboard goes
    openbox
    # the typeface compiled into the editor and drawn into the artwork; a second sans-serif that
    # the toolkit would prefer, so the tests show that the editor's own face is used regardless;
    # the manual's typesetter
    fonts-dejavu-core fonts-liberation groff
    # the Debian package (scripts/package.sh) and its checks: dependencies, lintian, the desktop
    # entry, the manual pages, the LV2 host's view (and its library, which applies the factory
    # presets in the hosting tests)
    dpkg-dev lintian desktop-file-utils man-db lilv-utils liblilv-dev
    # the Standalone's JACK (headers; the toolkit opens the library at run time) and the JACK
    # server its round-trip test runs
    libjack-jackd2-dev jackd2
    # the Windows build: MinGW-w64 with posix threads, its zlib, Wine for its
    # tests, NSIS for its installer (scripts/build-windows.sh, scripts/test-windows.sh)
    g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev wine64 wine nsis
    # the test signal and the sample comparison of the Windows render tool against the Linux one
    sox
    # asked for by the caller
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "bootstrap: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

lists=/var/lib/apt/lists
if [ -z "$(find "$lists" -maxdepth 1 -name '*Packages*' -mmin -1440 2>/dev/null | head -n 1)" ]; then
    "${sudo_cmd[@]}" apt-get update -qq
fi
# Through env, after sudo: sudo drops the caller's environment, and jackd2 asks a debconf
# question (real-time scheduling) that would wait for an answer.
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
