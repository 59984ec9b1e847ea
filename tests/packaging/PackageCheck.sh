#!/usr/bin/env bash
# Checks the Debian package without installing it: its control fields and dependencies, every
# path, owner and mode in it, the desktop entry and icons, the manual pages against the render
# tool's own usage text, the presets and the manual, the LV2 bundle as an LV2 host reads it from
# the unpacked tree, the render tool running from there, and lintian.
# Usage: PackageCheck.sh PACKAGE.deb SOURCE_FOLDER
set -uo pipefail
deb="$1"
source_folder="$2"
package=vantiro-qm5217
lv2_uri="urn:dravon:VantiroQM5217"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
root="$work/root"

# shellcheck source=../common/Checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../common/Checks.sh"

if ! dpkg-deb -x "$deb" "$root" || ! dpkg-deb -e "$deb" "$root/DEBIAN"; then
    echo "FAILED: $deb cannot be unpacked" >&2
    echo "0 passed, 1 failed"
    exit 1
fi

field() { dpkg-deb -f "$deb" "$1"; }
contains() { [[ "$1" == *"$2"* ]]; }
listed_in() { grep -qxF -- "$2" <<< "$1"; }

# --- Control -----------------------------------------------------------------------------------------
changelog_version="$(dpkg-parsechangelog -l "$source_folder/packaging/debian/changelog" -S Version)"
check "Package is $package" test "$(field Package)" = "$package"
check "Version is the changelog's ($changelog_version)" test "$(field Version)" = "$changelog_version"
check "Architecture is this machine's" test "$(field Architecture)" = "$(dpkg --print-architecture)"
check "the file name is Debian's" test "$(basename "$deb")" = "${package}_${changelog_version}_$(dpkg --print-architecture).deb"

# The package names a relation field lists, one a line (the first of each alternative).
names_in() { field "$1" | tr ',' '\n' | sed -E 's/\|.*//; s/\(.*//; s/[[:space:]]//g'; }
depends="$(names_in Depends)"
# What the binaries link (dpkg-shlibdeps) and what the toolkit opens at run time, which that tool
# cannot see: the X11 libraries it loads by name (libXrender and libXfixes come with libXcursor),
# the font configuration it reads itself. The editor's typeface is compiled in: no font package.
for library in libc6 libstdc++6 libasound2 libfreetype6 libexpat1 libpng16-16 libx11-6 libxext6 libxrandr2 libxinerama1 libxcursor1 fontconfig-config; do
    check "Depends names $library" listed_in "$depends" "$library"
done
check "Built-Using names the toolkit compiled in" listed_in "$(names_in Built-Using)" juce
check "Built-Using names the typeface compiled in" listed_in "$(names_in Built-Using)" fonts-dejavu
check "the md5sums match the files" bash -c 'cd "$1" && md5sum --quiet -c DEBIAN/md5sums' _ "$root"

# --- Contents: exactly these paths, root's, with Debian's modes ---------------------------------------
expected="$(
    cat <<EOF
./usr/bin/VantiroQM5217
./usr/bin/vantiro-render
./usr/lib/lv2/VantiroQM5217.lv2/dsp.ttl
./usr/lib/lv2/VantiroQM5217.lv2/libVantiroQM5217.so
./usr/lib/lv2/VantiroQM5217.lv2/manifest.ttl
./usr/lib/lv2/VantiroQM5217.lv2/ui.ttl
./usr/lib/lv2/VantiroQM5217-presets.lv2/manifest.ttl
./usr/lib/lv2/VantiroQM5217-presets.lv2/presets.ttl
./usr/lib/vst/VantiroQM5217.so
./usr/lib/vst3/VantiroQM5217.vst3/Contents/x86_64-linux/VantiroQM5217.so
./usr/share/applications/vantiro-qm5217.desktop
./usr/share/doc/vantiro-qm5217/changelog.Debian.gz
./usr/share/doc/vantiro-qm5217/copyright
./usr/share/icons/hicolor/128x128/apps/vantiro-qm5217.png
./usr/share/icons/hicolor/256x256/apps/vantiro-qm5217.png
./usr/share/icons/hicolor/48x48/apps/vantiro-qm5217.png
./usr/share/man/man1/VantiroQM5217.1.gz
./usr/share/man/man1/vantiro-render.1.gz
./usr/share/vantiro-qm5217/VantiroQM5217 Manual.pdf
EOF
    (cd "$source_folder/resources/presets" && find . -type f -name '*.dqmp' | sed 's|^\./|./usr/share/vantiro-qm5217/presets/|')
    (cd "$source_folder/resources/presets" && find . -type f -name '*.dqmp' | sed -e 's|^\./|./usr/share/vst3/presets/Dravon/Vantiro QM5217/|' -e 's|\.dqmp$|.vstpreset|')
)"
listing="$(dpkg-deb -c "$deb")"
files="$(awk '$1 !~ /^d/' <<< "$listing" | sed -E 's/^([^ ]+ +){5}//')"
check "the package holds exactly the expected files" test "$(sort <<< "$files")" = "$(sort <<< "$expected")"
if [ "$(sort <<< "$files")" != "$(sort <<< "$expected")" ]; then
    diff <(sort <<< "$expected") <(sort <<< "$files") | sed 's/^/  /' >&2
fi
check "every entry belongs to root/root" test -z "$(awk '$2 != "root/root"' <<< "$listing")"
check "folders and programs are 755" test -z "$(awk '($1 ~ /^d/ || $6 ~ /^\.\/usr\/bin\//) && $1 !~ /^.rwxr-xr-x$/' <<< "$listing")"
check "every other file is 644, plug-in modules included" test -z "$(awk '$1 !~ /^d/ && $6 !~ /^\.\/usr\/bin\// && $1 != "-rw-r--r--"' <<< "$listing")"

# The binaries are stripped and each plug-in exports the entry point its hosts look up.
for binary in usr/bin/VantiroQM5217 usr/bin/vantiro-render usr/lib/vst/VantiroQM5217.so usr/lib/lv2/VantiroQM5217.lv2/libVantiroQM5217.so \
    usr/lib/vst3/VantiroQM5217.vst3/Contents/x86_64-linux/VantiroQM5217.so; do
    check "$binary is stripped" bash -c '! readelf -S "$1" | grep -q "\.symtab"' _ "$root/$binary"
done
exports() { nm -D --defined-only "$root/$1" 2>/dev/null | awk '{ print $3 }' | grep -qxF "$2"; }
check "the VST3 module exports GetPluginFactory" exports usr/lib/vst3/VantiroQM5217.vst3/Contents/x86_64-linux/VantiroQM5217.so GetPluginFactory
check "the VST2 module exports VSTPluginMain" exports usr/lib/vst/VantiroQM5217.so VSTPluginMain
check "the LV2 module exports lv2_descriptor" exports usr/lib/lv2/VantiroQM5217.lv2/libVantiroQM5217.so lv2_descriptor

# --- Desktop entry and icons -------------------------------------------------------------------------
desktop="$root/usr/share/applications/vantiro-qm5217.desktop"
check "desktop-file-validate accepts the desktop entry" desktop-file-validate "$desktop"
entry() { sed -n "s/^$1=//p" "$desktop"; }
check "the entry runs the Standalone the package installs" test -x "$root/usr/bin/$(entry Exec | cut -d' ' -f1)"
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%d x %d", $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'; }
for size in 48 128 256; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/$(entry Icon).png"
    check "the entry's icon is there at $size px" test "$(png_size "$icon" 2>/dev/null)" = "$size x $size"
done

# --- Manual pages --------------------------------------------------------------------------------------
for page in "$root"/usr/share/man/man1/*.gz; do
    name="$(basename "$page")"
    check "$name is compressed without a time stamp" bash -c 'gzip -t "$1" && [ "$(od -An -tu4 -j4 -N4 "$1" | tr -d " ")" = 0 ]' _ "$page"
    check "$name reads without warnings" test -z "$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)"
done

# The render tool's page names each option of its usage text, and no option the tool lacks (the
# usage text does not name --help, which prints it).
options_of() { grep -oE -- '--[a-z][a-z-]*' | sort -u; }
help_options="$( ("$root/usr/bin/vantiro-render" --help && echo --help) | options_of)"
page_options="$(MANWIDTH=200 man -l "$root/usr/share/man/man1/vantiro-render.1.gz" 2>/dev/null | options_of)"
check "the render tool's usage text lists options" test -n "$help_options"
for option in $help_options; do
    check "vantiro-render(1) describes $option" listed_in "$page_options" "$option"
done
for option in $page_options; do
    check "vantiro-render(1) describes no option the tool lacks ($option)" listed_in "$help_options" "$option"
done

# --- Shared data and documentation -------------------------------------------------------------------
check "the factory presets are the bank's, byte for byte" diff -r "$source_folder/resources/presets" "$root/usr/share/vantiro-qm5217/presets"
check "the manual is a PDF" test "$(head -c 5 "$root/usr/share/vantiro-qm5217/VantiroQM5217 Manual.pdf")" = "%PDF-"
check "the copyright file is machine-readable" test "$(head -n 1 "$root/usr/share/doc/$package/copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
check "changelog.Debian.gz is the changelog" bash -c 'gzip -dc "$1" | cmp -s - "$2"' _ "$root/usr/share/doc/$package/changelog.Debian.gz" "$source_folder/packaging/debian/changelog"

# --- LV2, as a host finds it in the unpacked tree -----------------------------------------------------
check "lv2ls lists the plug-in from the package's LV2 folder" test "$(LV2_PATH="$root/usr/lib/lv2" lv2ls)" = "$lv2_uri"
lv2_info="$(LV2_PATH="$root/usr/lib/lv2" lv2info "$lv2_uri" 2>&1)"
check "lv2info reads its name" contains "$lv2_info" "Name:              Vantiro QM5217"
check "lv2info finds its binary in the package" contains "$lv2_info" "file://$root/usr/lib/lv2/VantiroQM5217.lv2/libVantiroQM5217.so"
while IFS= read -r -d '' preset; do
    name="$(basename "$preset" .dqmp)"
    check "lv2info lists the factory preset $name" bash -c 'grep -qxF "$2" <<< "$(sed "s/^[[:space:]]*//" <<< "$1")"' _ "$lv2_info" "$name"
done < <(find "$source_folder/resources/presets" -name '*.dqmp' -print0)

# --- The render tool from the unpacked tree ----------------------------------------------------------
check "vantiro-render --demo runs from the package" bash -c '"$1" --quiet --demo "$2" >/dev/null' _ "$root/usr/bin/vantiro-render" "$work/demo.wav"
check "the demo is a WAV file" test "$(head -c 4 "$work/demo.wav" 2>/dev/null)" = "RIFF"

# --- lintian: no error, and no warning but those the README explains ----------------------------------
lintian_report="$(lintian --pedantic "$deb" 2>&1)"
deliberate_warnings="initial-upload-closes-no-bugs"
check "lintian reports no error" test -z "$(grep '^E:' <<< "$lintian_report")"
check "lintian warns only of what the README explains" test -z "$(grep '^W:' <<< "$lintian_report" | grep -vwF "$deliberate_warnings")"
if grep -qE '^[EW]:' <<< "$lintian_report"; then
    echo "lintian:" >&2
    grep -E '^[EW]:' <<< "$lintian_report" | sed 's/^/  /' >&2
fi

report_checks
