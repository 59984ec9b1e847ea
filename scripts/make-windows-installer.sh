#!/usr/bin/env bash
# Makes the Windows installer from a Windows build (scripts/build-windows.sh runs it): the
# binaries of BUILD_FOLDER; the manual and the VST3 preset files, which the Linux build in
# LINUX_BUILD_FOLDER makes (the same files on both systems); the factory presets; and the licence
# page. Writes BUILD_FOLDER/VantiroQM5217-VERSION-win64-setup.exe.
# Usage: scripts/make-windows-installer.sh BUILD_FOLDER LINUX_BUILD_FOLDER
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
usage="usage: make-windows-installer.sh BUILD_FOLDER LINUX_BUILD_FOLDER"
build="$(realpath -m "${1:?$usage}")"
linux_build="$(realpath -m "${2:?$usage}")"
manual="$linux_build/VantiroQM5217 Manual.pdf"
vst3_presets="$linux_build/host-presets/vst3/Dravon/Vantiro QM5217"

version="$(sed -n 's/^project (VantiroQM5217 VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")"
artefacts="$build/VantiroQM5217_artefacts/Release"
render_tool="$build/vantiro-render.exe"
presets="$here/resources/presets"
work="$build/installer"

for needed in "$artefacts/Standalone/VantiroQM5217.exe" "$artefacts/VST/VantiroQM5217.dll" \
              "$artefacts/VST3/VantiroQM5217.vst3" "$render_tool" "$manual" "$vst3_presets"; do
    if [ ! -e "$needed" ]; then
        echo "make-windows-installer: $needed is missing" >&2
        exit 1
    fi
done

rm -rf "$work"
mkdir -p "$work"

# The licence page: the programme's licence, then every notice of what is compiled in (the
# toolkit, the plug-in interfaces, the typeface), as the Debian package's copyright file has them.
{
    echo "Vantiro QM5217 is free software, licensed under the GNU General Public License, version 3"
    echo "or (at your option) any later version. It carries the works listed after the licence."
    echo
    cat "$here/LICENSE"
    echo
    echo "----------------------------------------------------------------------------------------"
    echo
    cat "$here/packaging/debian/copyright"
} | sed 's/$/\r/' > "$work/licence.txt"

# The uninstaller deletes the factory presets one by one, then their folders deepest first, so a
# file that is not one of them keeps its folder.
{
    (cd "$presets" && find . -type f -name '*.dqmp' | LC_ALL=C sort) | while IFS= read -r file; do
        printf '    Delete "$INSTDIR\\presets\\%s"\n' "$(printf '%s' "${file#./}" | tr '/' '\\')"
    done
    (cd "$presets" && find . -mindepth 1 -type d | LC_ALL=C sort -r) | while IFS= read -r folder; do
        printf '    RMDir "$INSTDIR\\presets\\%s"\n' "$(printf '%s' "${folder#./}" | tr '/' '\\')"
    done
    printf '    RMDir "$INSTDIR\\presets"\n'

    # The same for the VST3 preset files in the folder VST3 hosts browse.
    (cd "$vst3_presets" && find . -type f -name '*.vstpreset' | LC_ALL=C sort) | while IFS= read -r file; do
        printf '    Delete "$APPDATA\\VST3 Presets\\Dravon\\Vantiro QM5217\\%s"\n' "$(printf '%s' "${file#./}" | tr '/' '\\')"
    done
    (cd "$vst3_presets" && find . -mindepth 1 -type d | LC_ALL=C sort -r) | while IFS= read -r folder; do
        printf '    RMDir "$APPDATA\\VST3 Presets\\Dravon\\Vantiro QM5217\\%s"\n' "$(printf '%s' "${folder#./}" | tr '/' '\\')"
    done
    printf '    RMDir "$APPDATA\\VST3 Presets\\Dravon\\Vantiro QM5217"\n'
    printf '    RMDir "$APPDATA\\VST3 Presets\\Dravon"\n'
    printf '    RMDir "$APPDATA\\VST3 Presets"\n'
} > "$work/presets.nsh"

# A name NSIS would read as a variable or a quote must not reach the lists above.
if grep -q '[$"`]' <(cd "$presets" && find .) <(cd "$vst3_presets" && find .); then
    echo "make-windows-installer: a preset name holds \$, \" or \`, which the installer script cannot carry" >&2
    exit 1
fi

makensis -V2 -WX -NOCD \
    "-DVERSION=$version" \
    "-DARTEFACTS=$artefacts" \
    "-DRENDER_TOOL=$render_tool" \
    "-DMANUAL=$manual" \
    "-DPRESETS=$presets" \
    "-DVST3_PRESETS=$vst3_presets" \
    "-DLICENCE=$work/licence.txt" \
    "-DPRESET_LIST=$work/presets.nsh" \
    "-DOUTFILE=$build/VantiroQM5217-$version-win64-setup.exe" \
    "$here/packaging/windows/installer.nsi"
