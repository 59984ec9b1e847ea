#!/usr/bin/env bash
# Builds the C libraries the Windows build links (expat for the engine's document reader, libpng
# and libjpeg for the toolkit's image code, GoogleTest for the tests) as static MinGW libraries
# in FOLDER/libraries, from Debian's source packages of the versions below. Debian ships none of
# them built for MinGW. The sources come through a private apt configuration under FOLDER, so the
# machine's apt setup is left as it is. Nothing here is meant to be committed.
# Usage: scripts/windows-libraries.sh FOLDER   (scripts/build-windows.sh runs it)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:?usage: windows-libraries.sh FOLDER}")"
libraries="$build/libraries"
prefix="$libraries/prefix"
toolchain="$here/cmake/windows/MinGW-w64-x86_64.cmake"
jobs="$(nproc)"

# The source packages, pinned: a newer upload is a change to review, not something to pick up.
declare -A pinned=(
    [expat]="2.5.0-1+deb12u2"
    [libpng1.6]="1.6.39-2+deb12u5"
    [libjpeg-turbo]="1:2.1.5-2"
)

export CCACHE_BASEDIR="$build" CCACHE_NOHASHDIR=1

#===================================================================================================
# The private apt configuration: Debian's main suite as the machine's sources name it, for sources.

apt_root="$libraries/apt"
apt_options=(
    -o "Dir::Etc::SourceList=/dev/null"
    -o "Dir::Etc::SourceParts=$apt_root/sources.list.d"
    -o "Dir::State::Lists=$apt_root/lists"
    -o "Dir::Cache=$apt_root/cache"
    -o "Dir::Cache::pkgcache="
    -o "Dir::Cache::srcpkgcache="
    -o "APT::Sandbox::User=root"
)

# The archive the machine installs its packages from, first URI of its main-suite entry.
system_archive() {
    local sources=/etc/apt/sources.list.d/debian.sources
    local uri
    if [ -f "$sources" ]; then
        uri="$(awk '/^URIs:/ && !found { print $2; found = 1 }' "$sources")"
    fi
    echo "${uri:-http://deb.debian.org/debian}"
}

prepare_apt() {
    mkdir -p "$apt_root/sources.list.d" "$apt_root/lists/partial" "$apt_root/cache/archives/partial"
    cat >"$apt_root/sources.list.d/debian-sources.sources" <<EOF
Types: deb-src
URIs: $(system_archive)
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    if [ -z "$(find "$apt_root/lists" -maxdepth 1 -name '*Sources*' -mmin -1440 | head -n 1)" ]; then
        apt-get "${apt_options[@]}" -qq update
    fi
}

# Stops unless the archive serves exactly the pinned version of package.
check_served_version() {
    local package="$1" wanted="${pinned[$1]}"
    local served
    served="$(apt-cache "${apt_options[@]}" showsrc "$package" 2>/dev/null | awk '/^Version:/ { print $2 }' | sort -u | tr '\n' ' ')"
    if ! grep -qx -- "$wanted" <<<"$(tr ' ' '\n' <<<"$served")"; then
        echo "windows-libraries: the archive serves $package ${served:-(none)}, but this build is pinned to $wanted." >&2
        echo "windows-libraries: review the new version, then change its pin in scripts/windows-libraries.sh." >&2
        exit 1
    fi
}

# Downloads and unpacks (with Debian's patches) the pinned version of package; prints its folder.
unpack_source() {
    local package="$1" version="${pinned[$1]}"
    local upstream="${version#*:}"
    upstream="${upstream%-*}"
    local folder="$libraries/src/$package-$upstream"
    if [ ! -f "$folder/.unpacked" ]; then
        check_served_version "$package"
        rm -rf "$folder" "$libraries/downloads/$package"
        mkdir -p "$libraries/downloads/$package" "$libraries/src"
        (cd "$libraries/downloads/$package" && apt-get "${apt_options[@]}" -qq source --download-only "$package=$version" >/dev/null)
        # apt checked every file against the signed index; the .dsc's own signature needs a keyring
        # this machine does not have.
        dpkg-source --no-check --no-copy -x "$libraries/downloads/$package/"*.dsc "$folder" >/dev/null
        touch "$folder/.unpacked"
    fi
    echo "$folder"
}

#===================================================================================================
# Building.

# Configures, builds and installs the CMake project in source into the prefix, once per version.
build_library() {
    local name="$1" stamp="$2" source="$3"
    shift 3
    if [ -f "$prefix/.built-$stamp" ]; then
        return
    fi
    echo "windows-libraries: building $stamp"
    local work="$libraries/build/$name"
    rm -rf "$work"
    mkdir -p "$libraries/build"
    cmake -S "$source" -B "$work" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_INSTALL_LIBDIR="$prefix/lib" \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache \
        -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
        -DBUILD_SHARED_LIBS=OFF \
        "$@" >"$work.log" 2>&1 || { cat "$work.log" >&2; exit 1; }
    cmake --build "$work" --parallel "$jobs" >>"$work.log" 2>&1 || { tail -n 40 "$work.log" >&2; exit 1; }
    cmake --install "$work" >>"$work.log" 2>&1 || { tail -n 40 "$work.log" >&2; exit 1; }
    touch "$prefix/.built-$stamp"
}

mkdir -p "$prefix"
prepare_apt

mingw_zlib=/usr/x86_64-w64-mingw32/lib/libz.a
if [ ! -f "$mingw_zlib" ]; then
    echo "windows-libraries: $mingw_zlib is missing (Debian's libz-mingw-w64-dev)" >&2
    exit 1
fi

expat_source="$(unpack_source expat)/expat"
# Debian's security fixes test "#if XML_DTD == 1", as its own (autotools) build defines it; expat's
# CMake configuration defines the feature macros empty, so they are given the autotools' value.
sed -i 's/^#cmakedefine \(XML_DTD\|XML_NS\)$/#cmakedefine \1 1/' "$expat_source/expat_config.h.cmake"
build_library expat "expat-${pinned[expat]}" "$expat_source" \
    -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
    -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=ON

build_library libpng "libpng-${pinned[libpng1.6]}" "$(unpack_source libpng1.6)" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY="$mingw_zlib" -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include

# Without SIMD: its assembler sources need nasm, and the plug-in decodes a few small pictures.
jpeg_source="$(unpack_source libjpeg-turbo)"
build_library libjpeg "libjpeg-turbo-${pinned[libjpeg-turbo]#*:}" "$jpeg_source" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
# The toolkit's JPEG code asks for the library's internals, whose header Debian installs beside
# jpeglib.h and the library's own install leaves out.
cp "$jpeg_source/jpegint.h" "$prefix/include/jpegint.h"
# It also includes jpeglib.h inside a namespace of its own and names that namespace's "boolean",
# which the library's Windows configuration leaves out once the Windows headers have declared the
# same type (unsigned char) globally: the copy here declares it in any case, as C and C++ allow.
sed -i '/^#ifndef __RPCNDR_H__/{N;N;s/^#ifndef __RPCNDR_H__[^\n]*\n\(typedef unsigned char boolean;\)\n#endif/\1/}' \
    "$prefix/include/jconfig.h"

googletest_version="$(sed -n 's/^set(GOOGLETEST_VERSION \(.*\))/\1/p' /usr/src/googletest/CMakeLists.txt)"
build_library googletest "googletest-$googletest_version" /usr/src/googletest \
    -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
