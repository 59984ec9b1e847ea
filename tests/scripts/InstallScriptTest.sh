#!/usr/bin/env bash
# scripts/install.sh against a build folder of stand-in artefacts and a throw-away HOME: a broken
# build changes nothing, running programs keep running, the user's presets and links are left
# alone, and running it again changes nothing.
# Usage: InstallScriptTest.sh PATH/TO/install.sh
set -uo pipefail
install_script="$1"
presets_source="$(cd "$(dirname "$install_script")/.." && pwd)/resources/presets"

work="$(mktemp -d)"
background=()
finish() {
    local pid
    for pid in "${background[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap finish EXIT

# shellcheck source=../common/Checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../common/Checks.sh"

vst3_bank="Dravon/Vantiro QM5217/Bank"
vst3_presets=".vst3/presets/$vst3_bank"

make_build() { # folder, version text
    local artefacts="$1/VantiroQM5217_artefacts/Release"
    mkdir -p "$artefacts/VST3/VantiroQM5217.vst3/Contents/x86_64-linux" "$artefacts/LV2/VantiroQM5217.lv2" \
             "$artefacts/VST" "$artefacts/Standalone"
    echo "vst3 $2" > "$artefacts/VST3/VantiroQM5217.vst3/Contents/x86_64-linux/VantiroQM5217.so"
    echo "lv2 $2" > "$artefacts/LV2/VantiroQM5217.lv2/manifest.ttl"
    echo "lv2 $2" > "$artefacts/LV2/VantiroQM5217.lv2/libVantiroQM5217.so"
    echo "vst2 $2" > "$artefacts/VST/libVantiroQM5217.so"
    printf '#!/bin/sh\necho standalone %s\n' "$2" > "$artefacts/Standalone/VantiroQM5217"
    printf '#!/bin/sh\necho render %s\n' "$2" > "$1/vantiro-render"
    mkdir -p "$1/host-presets/lv2/VantiroQM5217-presets.lv2" "$1/host-presets/vst3/$vst3_bank"
    echo "lv2 presets $2" > "$1/host-presets/lv2/VantiroQM5217-presets.lv2/manifest.ttl"
    echo "vstpreset $2" > "$1/host-presets/vst3/$vst3_bank/First.vstpreset"
    echo "vstpreset $2" > "$1/host-presets/vst3/$vst3_bank/Second.vstpreset"
    chmod 755 "$artefacts/Standalone/VantiroQM5217" "$1/vantiro-render"
}

# Every path under HOME with its kind, size, link target and content: what "nothing changed" means.
snapshot() { # home
    (cd "$1" && find . -printf '%y %s %l %p\n' | sort && find . -type f -print0 | sort -z | xargs -0r md5sum)
}

run_install() { # home, build
    HOME="$1" bash "$install_script" "$2" > "$work/install.log" 2>&1
}

installed_everything() { # home
    [ -f "$1/.vst3/VantiroQM5217.vst3/Contents/x86_64-linux/VantiroQM5217.so" ] && [ -f "$1/.lv2/VantiroQM5217.lv2/manifest.ttl" ] &&
        [ -f "$1/.vst/VantiroQM5217.so" ] && [ -x "$1/.local/bin/VantiroQM5217" ] && [ -x "$1/.local/bin/vantiro-render" ] &&
        [ -f "$1/.lv2/VantiroQM5217-presets.lv2/manifest.ttl" ] && [ -f "$1/$vst3_presets/First.vstpreset" ] &&
        [ -f "$1/$vst3_presets/Second.vstpreset" ]
}

no_staging_left() { # home
    [ -z "$(find "$1/.vst3" "$1/.lv2" "$1/.vst" "$1/.local/bin" "$1/Documents" -mindepth 1 -name '.*' -print -quit)" ]
}

presets="Documents/Dravon/Presets/VantiroQM5217"
factory_count="$(cd "$presets_source" && find . -name '*.dqmp' | wc -l)"
first_preset="$(cd "$presets_source" && find . -name '*.dqmp' -path './*/*' | sort | head -n 1)"
first_preset="${first_preset#./}"
first_folder="$(dirname "$first_preset")"

make_build "$work/old-build" old
make_build "$work/new-build" new

# --- A build with an artefact missing installs nothing ---------------------------------------------
home="$work/home-broken"
mkdir -p "$home"
run_install "$home" "$work/old-build"
echo "stale" > "$home/.vst3/VantiroQM5217.vst3/stale.txt"
make_build "$work/broken-build" new
rm "$work/broken-build/VantiroQM5217_artefacts/Release/LV2/VantiroQM5217.lv2/manifest.ttl"
before="$(snapshot "$home")"
check "a missing artefact fails the install" bash -c '! HOME="$1" bash "$2" "$3" >/dev/null 2>&1' _ "$home" "$install_script" "$work/broken-build"
check "a missing artefact changes nothing" test "$before" = "$(snapshot "$home")"
check "a missing artefact is named" bash -c 'HOME="$1" bash "$2" "$3" 2>&1 | grep -q "LV2/VantiroQM5217.lv2"' _ "$home" "$install_script" "$work/broken-build"

# --- A fresh install, then an update while the old programs run -------------------------------------
home="$work/home"
mkdir -p "$home"
check "installs into an empty HOME" run_install "$home" "$work/old-build"
check "installs every artefact" installed_everything "$home"
check "installs every factory preset" test "$(find "$home/$presets" -name '*.dqmp' | wc -l)" -eq "$factory_count"

# The user's own state: a running Standalone (an executable that keeps running), a host holding the
# VST2 library open, a changed factory preset, a preset of their own and dangling links.
cp /bin/sleep "$home/.local/bin/VantiroQM5217"
"$home/.local/bin/VantiroQM5217" 300 &
running=$!
background+=("$running")
exec 3< "$home/.vst/VantiroQM5217.so"
old_library_inode="$(stat -L -c %i /proc/self/fd/3)"
echo "stale" > "$home/.vst3/VantiroQM5217.vst3/stale.txt"
echo "mine" > "$home/$presets/$first_preset"
echo "my own" > "$home/$presets/My Own.dqmp"
rm -rf "$home/$presets/$first_folder"
mkdir -p "$home/$presets/$first_folder"
ln -s "$home/nowhere/target.dqmp" "$home/$presets/$first_preset"
other_folder="$(cd "$presets_source" && find . -mindepth 1 -maxdepth 1 -type d ! -name "$first_folder" | sort | head -n 1)"
other_folder="${other_folder#./}"
rm -rf "${home:?}/$presets/$other_folder"
ln -s "$home/gone" "$home/$presets/$other_folder"
echo "my own version" > "$home/$vst3_presets/First.vstpreset"
rm "$home/$vst3_presets/Second.vstpreset"
ln -s "$home/nowhere-vst3/Second.vstpreset" "$home/$vst3_presets/Second.vstpreset"

check "updates while the old programs run" run_install "$home" "$work/new-build"
check "the running Standalone keeps running" kill -0 "$running"
check "the Standalone is the new one" grep -q "standalone new" "$home/.local/bin/VantiroQM5217"
check "the VST2 library is a new file, not rewritten in place" test "$(stat -c %i "$home/.vst/VantiroQM5217.so")" != "$old_library_inode"
check "the open VST2 library still holds the old code" grep -q "vst2 old" /proc/self/fd/3
exec 3<&-
check "the VST2 library is the new one" grep -q "vst2 new" "$home/.vst/VantiroQM5217.so"
check "the VST3 bundle is the new one, whole" bash -c 'grep -q "vst3 new" "$1/Contents/x86_64-linux/VantiroQM5217.so" && [ ! -e "$1/stale.txt" ]' _ "$home/.vst3/VantiroQM5217.vst3"
check "the LV2 bundle is the new one" grep -q "lv2 new" "$home/.lv2/VantiroQM5217.lv2/manifest.ttl"
check "a dangling preset link stays a dangling link" bash -c '[ -L "$1" ] && [ ! -e "$1" ]' _ "$home/$presets/$first_preset"
check "nothing is written through a dangling preset link" test ! -e "$home/nowhere"
check "nothing is written through a dangling preset folder link" bash -c '[ -L "$1" ] && [ ! -e "$2" ]' _ "$home/$presets/$other_folder" "$home/gone"
check "the user's own preset is untouched" grep -qx "my own" "$home/$presets/My Own.dqmp"
check "the LV2 presets bundle is the new one" grep -q "lv2 presets new" "$home/.lv2/VantiroQM5217-presets.lv2/manifest.ttl"
check "a .vstpreset the user changed is kept" grep -qx "my own version" "$home/$vst3_presets/First.vstpreset"
check "nothing is written through a dangling .vstpreset link" bash -c '[ -L "$1" ] && [ ! -e "$2" ]' _ "$home/$vst3_presets/Second.vstpreset" "$home/nowhere-vst3"
check "no staging file or folder is left" no_staging_left "$home"

# A changed factory preset (a real file this time) is kept too.
rm "$home/$presets/$first_preset"
echo "mine" > "$home/$presets/$first_preset"
run_install "$home" "$work/new-build"
check "a factory preset the user changed is kept" grep -qx "mine" "$home/$presets/$first_preset"

# --- Running it again changes nothing ---------------------------------------------------------------
before="$(snapshot "$home")"
check "runs again" run_install "$home" "$work/new-build"
check "running again changes nothing" test "$before" = "$(snapshot "$home")"
check "no staging file or folder is left after running again" no_staging_left "$home"

# --- A link or a file where a bundle goes is the user's: refused before anything is touched ---------
home="$work/home-linked"
mkdir -p "$home/.vst3" "$home/elsewhere/VantiroQM5217.vst3"
ln -s "$home/elsewhere/VantiroQM5217.vst3" "$home/.vst3/VantiroQM5217.vst3"
before="$(snapshot "$home")"
check "a linked bundle folder fails the install" bash -c '! HOME="$1" bash "$2" "$3" >/dev/null 2>&1' _ "$home" "$install_script" "$work/new-build"
check "a linked bundle folder changes nothing" test "$before" = "$(snapshot "$home")"

report_checks
