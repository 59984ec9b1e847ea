#!/usr/bin/env bash
# Checks the Windows installer under Wine, in a Wine prefix of its own: installed silently, every
# file is in its place and registered for removal; uninstalled silently, nothing of ours is left,
# and a user's own presets are still there.
# Usage: WindowsInstallerCheck.sh INSTALLER.exe SOURCE_FOLDER
set -uo pipefail
installer="$(realpath "$1")"
source_folder="$2"

work="$(mktemp -d)"
export HOME="$work/home" WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko installer dialog may wait for a click in a headless run.
export WINEDLLOVERRIDES="mscoree=;mshtml="
mkdir -p "$HOME"
trap 'wineserver --kill >/dev/null 2>&1; rm -rf "$work"' EXIT

# shellcheck source=../common/Checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../common/Checks.sh"

wine=wine
command -v wine64 >/dev/null 2>&1 && wine=wine64

if ! wineboot --init >"$work/wineboot.log" 2>&1 || ! wineserver --wait; then
    echo "FAILED: the Wine prefix cannot be made" >&2
    cat "$work/wineboot.log" >&2
    echo "0 passed, 1 failed"
    exit 1
fi

drive="$WINEPREFIX/drive_c"
program="$drive/Program Files/Dravon/Vantiro QM5217"
vst3="$drive/Program Files/Common Files/VST3/VantiroQM5217.vst3"
vst2="$drive/Program Files/VSTPlugins/VantiroQM5217.dll"
menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Vantiro QM5217"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\VantiroQM5217'

registered() { "$wine" reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' | grep -q "$2"; }
# Every path of ours below the prefix, to tell what the uninstaller left.
ours() { find "$drive" \( -iname '*VantiroQM5217*' -o -iname '*Vantiro QM5217*' -o -path '*/Dravon*' \) 2>/dev/null | grep -v '/users/' | sort; }

# A preset of the user's own, which no uninstaller may touch.
user_presets="$drive/users/$(id -un)/Documents/Dravon/Presets/VantiroQM5217"
mkdir -p "$user_presets/Slow Swells"
echo '<mine/>' > "$user_presets/Slow Swells/Mine.dqmp"

# --- Installed silently ------------------------------------------------------------------------------
"$wine" "$installer" /S
wineserver --wait
check "the Standalone is in the program folder" test -s "$program/VantiroQM5217.exe"
check "the render tool is in the program folder" test -s "$program/vantiro-render.exe"
check "the manual is in the program folder" test -s "$program/Vantiro QM5217 Manual.pdf"
check "the uninstaller is in the program folder" test -s "$program/Uninstall.exe"
check "the VST3 bundle is in the common VST3 folder" test -s "$vst3/Contents/x86_64-win/VantiroQM5217.vst3"
check "the VST2 plug-in is in the default VST2 folder" test -s "$vst2"
check "the Start menu has the Standalone" test -f "$menu/Vantiro QM5217.lnk"
check "the Start menu has the manual" test -f "$menu/Vantiro QM5217 Manual.lnk"

expected_presets="$(cd "$source_folder/resources/presets" && find . -type f -name '*.dqmp' | sort)"
installed_presets="$(cd "$program/presets" 2>/dev/null && find . -type f | sort)"
check "every factory preset is installed, nothing else" test "$installed_presets" = "$expected_presets"
check "the factory presets are the bank's own" diff -r "$source_folder/resources/presets" "$program/presets"

check "Apps lists it by name" registered DisplayName "Vantiro QM5217"
check "Apps lists its maker" registered Publisher "Dravon"
check "Apps lists its version" registered DisplayVersion "1.0.1"
check "Apps can remove it silently" registered QuietUninstallString "Uninstall.exe\" /S"

# --- Uninstalled silently ----------------------------------------------------------------------------
"$wine" "$program/Uninstall.exe" /S
wineserver --wait
left="$(ours)"
check "nothing of ours is left (${left//$'\n'/, })" test -z "$left"
check "Apps no longer lists it" bash -c "! $wine reg query '$uninstall_key' >/dev/null 2>&1"
check "the user's own preset is untouched" test "$(cat "$user_presets/Slow Swells/Mine.dqmp" 2>/dev/null)" = '<mine/>'

# --- Without the VST2 plug-in, and with it in a folder of the user's ----------------------------------
"$wine" "$installer" /S /NOVST2
wineserver --wait
check "without VST2 the VST3 is still installed" test -s "$vst3/Contents/x86_64-win/VantiroQM5217.vst3"
check "without VST2 no VST2 folder is made" test ! -e "$(dirname "$vst2")"
"$wine" "$program/Uninstall.exe" /S
wineserver --wait

"$wine" "$installer" /S '/VST2DIR=C:\Audio\Plugins'
wineserver --wait
check "the VST2 plug-in goes into the folder chosen" test -s "$drive/Audio/Plugins/VantiroQM5217.dll"
"$wine" "$program/Uninstall.exe" /S
wineserver --wait
check "the uninstaller finds it there" test ! -e "$drive/Audio/Plugins/VantiroQM5217.dll"
left="$(ours)"
check "again nothing of ours is left (${left//$'\n'/, })" test -z "$left"

report_checks
