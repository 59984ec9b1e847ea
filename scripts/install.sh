#!/usr/bin/env bash
# Copies the built plug-ins into the user's plug-in folders (~/.vst3, ~/.vst, ~/.lv2), the factory
# presets where hosts look for them (the LV2 presets bundle into ~/.lv2, .vstpreset files into
# ~/.vst3/presets/Dravon/Vantiro QM5217) and the Standalone application and the render tool into
# ~/.local/bin.
#
# Usage: scripts/install.sh [BUILD_FOLDER]   (HOME names the user whose folders receive them)
#
# Safe to run while a host or the Standalone is running, and again and again:
# - every artefact is checked before anything is touched, so a broken build changes nothing;
# - each file is copied to a temporary name beside its target and renamed over it, so a running
#   program keeps the file it has mapped (a new inode) and never sees a half-written one;
# - each bundle folder is staged beside the old one and swapped in with renames;
# - the user's presets are never replaced, and a dangling link among them is never written through.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
artefacts="$build/VantiroQM5217_artefacts/Release"
presets_source="$here/resources/presets"

fail() { echo "install.sh: $*" >&2; exit 1; }

[ -n "${HOME:-}" ] && [ "${HOME:0:1}" = / ] || fail "HOME must name a folder by its full path"

vst3_bundle="$artefacts/VST3/VantiroQM5217.vst3"
lv2_bundle="$artefacts/LV2/VantiroQM5217.lv2"
vst2_library="$artefacts/VST/libVantiroQM5217.so"
standalone="$artefacts/Standalone/VantiroQM5217"
render_tool="$build/vantiro-render"
lv2_presets_bundle="$build/host-presets/lv2/VantiroQM5217-presets.lv2"
vst3_presets="$build/host-presets/vst3"

# --- Check everything first ---------------------------------------------------------------------
missing=()
[ -f "$vst3_bundle/Contents/x86_64-linux/VantiroQM5217.so" ] || missing+=("$vst3_bundle")
[ -f "$lv2_bundle/manifest.ttl" ] || missing+=("$lv2_bundle")
[ -f "$vst2_library" ] || missing+=("$vst2_library")
[ -f "$standalone" ] || missing+=("$standalone")
[ -f "$render_tool" ] || missing+=("$render_tool")
[ -d "$presets_source" ] || missing+=("$presets_source")
[ -f "$lv2_presets_bundle/manifest.ttl" ] || missing+=("$lv2_presets_bundle")
[ -d "$vst3_presets/Dravon" ] || missing+=("$vst3_presets")
if [ ${#missing[@]} -gt 0 ]; then
    printf 'install.sh: the build is incomplete, nothing was installed; missing:\n' >&2
    printf '  %s\n' "${missing[@]}" >&2
    exit 1
fi

# A bundle is only ever swapped for a real folder (never a link or a file of the user's), and a
# file never replaces a folder.
for target in "$HOME/.vst3/VantiroQM5217.vst3" "$HOME/.lv2/VantiroQM5217.lv2" "$HOME/.lv2/VantiroQM5217-presets.lv2"; do
    if [ -L "$target" ] || { [ -e "$target" ] && [ ! -d "$target" ]; }; then
        fail "$target is not a folder this script installed; move it away and run again"
    fi
done
for target in "$HOME/.vst/VantiroQM5217.so" "$HOME/.local/bin/VantiroQM5217" "$HOME/.local/bin/vantiro-render"; do
    if [ -d "$target" ]; then
        fail "$target is a folder; move it away and run again"
    fi
done

# --- Install -------------------------------------------------------------------------------------
# Whatever is staged and not yet renamed into place is removed if the script stops early.
staged=()
cleanup() { if [ ${#staged[@]} -gt 0 ]; then rm -rf -- "${staged[@]}"; fi; }
trap cleanup EXIT

install_file() { # source, target, mode [keep: never replace a file that is already there]
    local folder name temporary
    folder="$(dirname "$2")"
    name="$(basename "$2")"
    mkdir -p "$folder"
    temporary="$(mktemp "$folder/.$name.XXXXXX")"
    staged+=("$temporary")
    cp -- "$1" "$temporary"
    chmod "$3" "$temporary"
    sync -- "$temporary"
    if [ "${4:-}" = keep ]; then
        mv -nT -- "$temporary" "$2"
    else
        mv -fT -- "$temporary" "$2"
    fi
}

install_bundle() { # source bundle, destination folder
    local name target new old
    name="$(basename "$1")"
    target="$2/$name"
    mkdir -p "$2"
    new="$(mktemp -d "$2/.$name.new.XXXXXX")"
    staged+=("$new")
    cp -R -- "$1/." "$new/"
    chmod 755 "$new"
    find "$new" -type f -exec sync -- {} +
    if [ -d "$target" ]; then
        old="$(mktemp -d "$2/.$name.old.XXXXXX")"
        rmdir -- "$old" # only its unique name was wanted: rename cannot replace a folder
        mv -T -- "$target" "$old"
        if ! mv -T -- "$new" "$target"; then
            mv -T -- "$old" "$target"
            fail "could not put $target in place; the old one was restored"
        fi
        rm -rf -- "$old"
    else
        mv -T -- "$new" "$target"
    fi
}

install_bundle "$vst3_bundle" "$HOME/.vst3"
install_bundle "$lv2_bundle" "$HOME/.lv2"
install_bundle "$lv2_presets_bundle" "$HOME/.lv2"
install_file "$vst2_library" "$HOME/.vst/VantiroQM5217.so" 755
install_file "$standalone" "$HOME/.local/bin/VantiroQM5217" 755
install_file "$render_tool" "$HOME/.local/bin/vantiro-render" 755

echo "Installed: ~/.vst3/VantiroQM5217.vst3, ~/.vst/VantiroQM5217.so, ~/.lv2/VantiroQM5217.lv2, ~/.lv2/VantiroQM5217-presets.lv2, ~/.local/bin/VantiroQM5217, ~/.local/bin/vantiro-render"

# --- Factory presets -----------------------------------------------------------------------------
# Copied only where the user has nothing: no file, no link (even a dangling one) and no folder of
# that name is ever replaced or written through.
documents="$HOME/Documents"
if [ -f "$HOME/.config/user-dirs.dirs" ]; then
    configured=$(sed -n 's/^XDG_DOCUMENTS_DIR="\(.*\)"/\1/p' "$HOME/.config/user-dirs.dirs" | sed "s|\$HOME|$HOME|")
    if [ -n "$configured" ] && [ -d "$configured" ]; then documents="$configured"; fi
fi
presets="$documents/Dravon/Presets/VantiroQM5217"

# True when every folder from the base folder down to a preset's own is a real folder or can be
# made: a dangling link or a file on the way means the preset is skipped.
can_hold() { # base folder, folder below it (or "."), relative
    local path="$1" part
    local IFS=/
    for part in $2; do
        [ "$part" = . ] && continue
        path="$path/$part"
        if [ -L "$path" ] && [ ! -d "$path" ]; then return 1; fi
        if [ -e "$path" ] && [ ! -d "$path" ]; then return 1; fi
    done
    mkdir -p "$path" 2>/dev/null
}

skipped=0
if mkdir -p "$presets" 2>/dev/null; then
    while IFS= read -r -d '' preset; do
        preset="${preset#./}"
        target="$presets/$preset"
        if [ -e "$target" ] || [ -L "$target" ]; then continue; fi
        if ! can_hold "$presets" "$(dirname "$preset")"; then
            skipped=$((skipped + 1))
            continue
        fi
        install_file "$presets_source/$preset" "$target" 644 keep
    done < <(cd "$presets_source" && find . -name '*.dqmp' -print0)
    echo "Factory presets: $presets"
    if [ "$skipped" -gt 0 ]; then echo "Skipped $skipped factory presets: a link or a file stands where their folder would be"; fi
else
    echo "Factory presets not installed: $presets cannot be made (a dangling link or a file stands in the way)" >&2
fi

# The .vstpreset files hosts list, under the same rule: a file, link or folder of that name is the
# user's (hosts save the user's own presets into the same folders) and stays as it is.
vst3_preset_folder="$HOME/.vst3/presets"
skipped=0
while IFS= read -r -d '' preset; do
    preset="${preset#./}"
    target="$vst3_preset_folder/$preset"
    if [ -e "$target" ] || [ -L "$target" ]; then continue; fi
    if ! can_hold "$vst3_preset_folder" "$(dirname "$preset")"; then
        skipped=$((skipped + 1))
        continue
    fi
    install_file "$vst3_presets/$preset" "$target" 644 keep
done < <(cd "$vst3_presets" && find . -name '*.vstpreset' -print0)
echo "VST3 presets: $vst3_preset_folder/Dravon/Vantiro QM5217"
if [ "$skipped" -gt 0 ]; then echo "Skipped $skipped VST3 presets: a link or a file stands where their folder would be"; fi

manual="$build/VantiroQM5217 Manual.pdf"
if [ -f "$manual" ]; then
    manuals="$documents/Dravon/User Manuals"
    if mkdir -p "$manuals" 2>/dev/null && [ ! -L "$manuals/VantiroQM5217 Manual.pdf" ] && [ ! -d "$manuals/VantiroQM5217 Manual.pdf" ]; then
        install_file "$manual" "$manuals/VantiroQM5217 Manual.pdf" 644
        echo "User manual: $manuals/VantiroQM5217 Manual.pdf"
    fi
fi
