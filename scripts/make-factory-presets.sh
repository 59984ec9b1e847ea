#!/usr/bin/env bash
# Writes the factory preset bank into resources/presets with the plug-in's own document writer
# (vantiro-render --write-preset). Edit the table and run it again after building.
# Values are normalised 0...1: rate 0.5 is 6 Hz (0.118 ~ 1 Hz, 0.375 ~ 4 Hz, 0.767 ~ 12 Hz);
# rateSync k/18 is division k (8/18 = 1/4, 11/18 = 1/8, 12/18 = 1/8T, 14/18 = 1/16);
# tremoloType 0 sine, 0.5 square, 1 triangle.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
render="${1:-$here/build/vantiro-render}"
out="$here/resources/presets"

preset() { # folder/name, then --set arguments
    local target="$out/$1.dqmp"
    shift
    mkdir -p "$(dirname "$target")"
    local args=()
    for setting in "$@"; do args+=(--set "$setting"); done
    "$render" "${args[@]}" --no-audio --write-preset "$target"
}

rm -rf "$out"

preset "Classic Amp/Vintage Amp Warble"   tremoloType=0 rate=0.41 depth=0.45 shape=0.5
preset "Classic Amp/Surf Shimmer"         tremoloType=0 rate=0.53 depth=0.6 shape=0.45
preset "Classic Amp/Subtle Amp Tremolo"   tremoloType=0 rate=0.44 depth=0.22 shape=0.5
preset "Classic Amp/Combo Throb"          tremoloType=1 rate=0.47 depth=0.7 shape=0.5

preset "Slow Swells/Slow Sine Swell"      tremoloType=0 rate=0.062 depth=0.8 shape=0.5
preset "Slow Swells/Ocean Breath"         tremoloType=0 rate=0.038 depth=0.9 shape=0.65
preset "Slow Swells/Ambient Whole Notes"  tremoloType=0 sync=1 rateSync=0.16666667 depth=0.6 stereo=1

preset "Synced Chops/Eighth Note Chop"    tremoloType=0.5 sync=1 rateSync=0.61111111 depth=1 shape=0.5
preset "Synced Chops/Sixteenth Gate"      tremoloType=0.5 sync=1 rateSync=0.77777778 depth=1 shape=0.35
preset "Synced Chops/Triplet Stutter"     tremoloType=0.5 sync=1 rateSync=0.66666667 depth=0.9 shape=0.5
preset "Synced Chops/Quarter Note Pump"   tremoloType=1 sync=1 rateSync=0.44444444 depth=0.8 shape=0.15
preset "Synced Chops/Dotted Eighth Pulse" tremoloType=0 sync=1 rateSync=0.55555556 depth=0.7 shape=0.3

preset "Stereo/Wide Auto-Pan"             tremoloType=0 rate=0.17 depth=1 stereo=1
preset "Stereo/Slow Stereo Drift"         tremoloType=0 rate=0.05 depth=0.8 stereo=1 shape=0.55
preset "Stereo/Ping-Pong Square"          tremoloType=0.5 sync=1 rateSync=0.61111111 depth=1 stereo=1

preset "Effects/Helicopter"               tremoloType=1 rate=0.767 depth=1 shape=0.5
preset "Effects/Reverse Ramp"             tremoloType=1 rate=0.3 depth=0.8 shape=0.95
preset "Effects/Machine Gun"              tremoloType=0.5 rate=0.86 depth=1 shape=0.3
preset "Effects/Gentle Flutter"           tremoloType=0 rate=0.65 depth=0.15 shape=0.5

echo "factory presets written to $out"
