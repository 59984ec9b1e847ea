#!/usr/bin/env bash
# Builds the Debian package vantiro-qm5217_VERSION_ARCH.deb: a Release build of its own
# (build-package/, configured for /usr) that shares the compiler cache with build/, staged with
# the project's install rules (cmake/VantiroInstall.cmake), plus Debian's own files
# (packaging/debian). Installs nothing on this machine.
#
# Usage: scripts/package.sh [OUTPUT_FOLDER]   (default: the checkout; prints the package's path)
set -euo pipefail
umask 022
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
output="$(mkdir -p "${1:-$here}" && cd "${1:-$here}" && pwd)"
build="$here/build-package"
debian="$here/packaging/debian"
package=vantiro-qm5217

fail() { echo "package.sh: $*" >&2; exit 1; }

"$here/scripts/bootstrap.sh"

# --- The version: the changelog's, whose upstream part must be the project's ----------------------
version="$(dpkg-parsechangelog -l "$debian/changelog" -S Version)"
project_version="$(sed -n 's/^project (VantiroQM5217 VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")"
[ "${version%-*}" = "$project_version" ] || fail "packaging/debian/changelog is at $version, the project at $project_version: add a changelog entry"
architecture="$(dpkg --print-architecture)"
deb="$output/${package}_${version}_${architecture}.deb"

# Every time stamp in the package is the changelog's, so the same sources give the same package.
SOURCE_DATE_EPOCH="$(dpkg-parsechangelog -l "$debian/changelog" -S Timestamp)"
export SOURCE_DATE_EPOCH

# --- Build -----------------------------------------------------------------------------------------
# Paths below the checkout are hashed relative to it, and build-package/ sits where build/ does,
# so every object that build/ compiled with the same flags comes from the cache. Only the one
# source that names the install prefix differs. The linker hardens the binaries as Debian's own
# builds do (read-only relocations, bound at load time), which costs no compile.
export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=1
hardening="-Wl,-z,relro -Wl,-z,now"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DCMAKE_EXE_LINKER_FLAGS="$hardening" -DCMAKE_SHARED_LINKER_FLAGS="$hardening" -DCMAKE_MODULE_LINKER_FLAGS="$hardening" \
      -DVANTIRO_BUILD_TESTS=OFF -DVANTIRO_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)"

# --- Stage -----------------------------------------------------------------------------------------
stage="$build/stage"
rm -rf "$stage"
DESTDIR="$stage" cmake --install "$build" >/dev/null

doc="$stage/usr/share/doc/$package"
gzip -9n < "$debian/changelog" > "$doc/changelog.Debian.gz"
find "$stage/usr/share/man" -type f -name '*.[0-9]' -exec gzip -9n {} +

if [ -f "$debian/lintian-overrides" ]; then
    install -D -m 644 "$debian/lintian-overrides" "$stage/usr/share/lintian/overrides/$package"
fi

# What the binaries need: their symbol tables and notes go, as Debian's own builds strip them.
is_elf() { [ "$(head -c 4 "$1" | od -An -c | tr -d ' ')" = '177ELF' ]; }
export -f is_elf
mapfile -t elf_files < <(find "$stage" -type f -exec bash -c 'is_elf "$1"' _ {} \; -print | sort)
[ ${#elf_files[@]} -eq 5 ] || fail "expected 5 binaries in the package (VST3, LV2, VST2, Standalone, render tool), found ${#elf_files[@]}"
for binary in "${elf_files[@]}"; do
    strip --strip-unneeded --remove-section=.comment --remove-section=.note "$binary"
done

# Ownership is root's (dpkg-deb --root-owner-group); modes are Debian's: folders and programs
# 755, everything else 644, plug-in modules included (hosts load them, nobody runs them).
find "$stage" -type d -exec chmod 755 {} +
find "$stage" -type f -exec chmod 644 {} +
chmod 755 "$stage/usr/bin/"*

# --- Control ---------------------------------------------------------------------------------------
# The libraries the binaries link, as dpkg-shlibdeps finds them. It reads a source package's
# control file, so it runs in a scratch one.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/debian"
printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$package" "$package" > "$scratch/debian/control"
shlibs="$(cd "$scratch" && dpkg-shlibdeps -O "${elf_files[@]/#/-e}" 2>"$scratch/shlibdeps.log")" ||
    { cat "$scratch/shlibdeps.log" >&2; fail "dpkg-shlibdeps failed"; }
shlibs="${shlibs#shlibs:Depends=}"
[ -n "$shlibs" ] || fail "dpkg-shlibdeps found no libraries"

# The sources of other packages compiled into the binaries, at the versions used.
built_using="$(dpkg-query -W -f='${source:Package} (= ${source:Version})' juce-modules-source), $(dpkg-query -W -f='${source:Package} (= ${source:Version})' fst-dev), $(dpkg-query -W -f='${source:Package} (= ${source:Version})' fonts-dejavu-core)"

# As dpkg-gencontrol counts it: each file in whole KiB, each folder one.
installed_size="$(find "$stage" \( -type f -printf '%s\n' \) -o \( -type d -printf '1024\n' \) | awk '{ total += int(($1 + 1023) / 1024) } END { print total }')"

mkdir -p "$stage/DEBIAN"
sed -e "s/@VERSION@/$version/" -e "s/@ARCHITECTURE@/$architecture/" -e "s/@INSTALLED_SIZE@/$installed_size/" \
    -e "s/@SHLIBS_DEPENDS@/$shlibs/" -e "s/@BUILT_USING@/$built_using/" "$debian/control.in" > "$stage/DEBIAN/control"
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) > "$stage/DEBIAN/md5sums"
chmod 644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "$deb"
