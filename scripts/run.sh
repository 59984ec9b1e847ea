#!/usr/bin/env bash
# README command one: installs what is missing, builds in Release, installs the plug-ins for
# this user, and runs the main job.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build"

# Only what scripts/install.sh copies (the plug-in formats, the render tool, the manual); the
# tests and benchmarks are scripts/test.sh's.
"$here/scripts/build.sh" "$build" vantiro_installables
"$here/scripts/install.sh" "$build"

# The main job: the plug-in's processor tremolos a demo signal into a WAV file.
mkdir -p "$here/out"
"$build/vantiro-render" --demo "$here/out/demo.wav"
