#!/usr/bin/env bash
# Copies the built plug-ins into the user's plug-in folders (~/.vst3, ~/.vst, ~/.lv2) and the
# Standalone application into ~/.local/bin.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
artefacts="$build/VantiroQM5217_artefacts/Release"

install_dir() { # source, destination folder
    rm -rf "$2/$(basename "$1")"
    mkdir -p "$2"
    cp -R "$1" "$2/"
}

install_dir "$artefacts/VST3/VantiroQM5217.vst3" "$HOME/.vst3"
install_dir "$artefacts/LV2/VantiroQM5217.lv2" "$HOME/.lv2"
mkdir -p "$HOME/.vst" "$HOME/.local/bin"
cp "$artefacts/VST/libVantiroQM5217.so" "$HOME/.vst/VantiroQM5217.so"
cp "$artefacts/Standalone/VantiroQM5217" "$HOME/.local/bin/VantiroQM5217"
cp "$build/vantiro-render" "$HOME/.local/bin/vantiro-render"

echo "Installed: ~/.vst3/VantiroQM5217.vst3, ~/.vst/VantiroQM5217.so, ~/.lv2/VantiroQM5217.lv2, ~/.local/bin/VantiroQM5217, ~/.local/bin/vantiro-render"

# The factory presets go into the preset folder; a file the user already has is never replaced.
documents="$HOME/Documents"
if [ -f "$HOME/.config/user-dirs.dirs" ]; then
    configured=$(sed -n 's/^XDG_DOCUMENTS_DIR="\(.*\)"/\1/p' "$HOME/.config/user-dirs.dirs" | sed "s|\$HOME|$HOME|")
    if [ -n "$configured" ] && [ -d "$configured" ]; then documents="$configured"; fi
fi
presets="$documents/Dravon/Presets/VantiroQM5217"
mkdir -p "$presets"
(cd "$here/resources/presets" && find . -name '*.dqmp' -print0) | while IFS= read -r -d '' preset; do
    if [ ! -e "$presets/$preset" ]; then
        mkdir -p "$(dirname "$presets/$preset")"
        cp "$here/resources/presets/$preset" "$presets/$preset"
    fi
done
echo "Factory presets: $presets"

manual="$build/VantiroQM5217 Manual.pdf"
if [ -f "$manual" ]; then
    mkdir -p "$documents/Dravon/User Manuals"
    cp "$manual" "$documents/Dravon/User Manuals/"
    echo "User manual: $documents/Dravon/User Manuals/VantiroQM5217 Manual.pdf"
fi
