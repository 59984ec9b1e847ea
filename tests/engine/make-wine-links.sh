#!/usr/bin/env bash
# Makes the links the Windows file-rule tests need, from Linux, inside the Wine prefix of the
# Windows build (C:\vantiro-links): Wine 8.0 cannot make links itself (CreateSymbolicLinkW and
# mklink report success and make nothing; junctions fail), but it reports the host's symbolic
# links as reparse points and follows them. Also names Windows cannot make (NUL.dqmp ...), which
# a preset folder shared with Linux can hold. Made new for every run.
# Usage: tests/engine/make-wine-links.sh WINE-ROOT   (the --root of scripts/wine-run.sh)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
root="$(realpath -m "${1:?usage: make-wine-links.sh WINE-ROOT}")"

"$here/scripts/wine-run.sh" --root "$root" --prepare
layout="$root/prefix/drive_c/vantiro-links"
rm -rf "$layout"
mkdir -p "$layout/outside" "$layout/presets/Sub"

preset() { printf '<?xml version="1.0" encoding="UTF-8"?>\n<%s/>\n' "$2" >"$layout/presets/$1"; }
echo secret >"$layout/outside/Secret.dqmp"
preset Real.dqmp real
preset Upper.DQMP upper
preset Sub/Deep.dqmp deep
preset NUL.dqmp device
preset COM1.dqmp device
preset "Trailing." trailing

cd "$layout/presets"
ln -s Real.dqmp Alias.dqmp
ln -s Sub Shortcut
ln -s ../outside/Secret.dqmp Climbing.dqmp
ln -s ../outside OutFolder
ln -s "$layout/outside/Secret.dqmp" Absolute.dqmp
ln -s Nowhere.dqmp Dangling.dqmp
ln -s Pong.dqmp Ping.dqmp
ln -s Ping.dqmp Pong.dqmp
cd "$layout"
ln -s presets presets-link

# Wine shows no trace of a link that leads nowhere or in a loop: the tests read here that Linux
# made each one.
for link in presets/Alias.dqmp presets/Shortcut presets/Climbing.dqmp presets/OutFolder presets/Absolute.dqmp \
    presets/Dangling.dqmp presets/Ping.dqmp presets/Pong.dqmp presets-link; do
    test -L "$layout/$link"
    echo "${link//\//\\}"
done >"$layout/links-made.txt"
