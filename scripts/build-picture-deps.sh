#!/usr/bin/env bash
# Builds the static libraries behind the newer picture formats and colour management from
# Debian's source packages, into build/deps/ of the project (kept out of git):
#   lcms2-T  Little CMS (ICC profiles to sRGB)
#   webp-T   libwebp's decoder (WebP)
#   de265-T  libde265 (the HEVC images inside HEIC files)
#   heif-T   libheif (HEIC), on libde265
#   dav1d-T  dav1d (the AV1 images inside AVIF files)
#   avif-T   libavif (AVIF), on dav1d
# for each target T given (x86_64 and i686: MinGW-w64; wasm: Emscripten; default all three).
# Only the libraries are built: no tools, tests, examples or shared libraries. Skips what is
# already built with the same options (a stamp in each install records them).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out="$here/build/deps"
mkdir -p "$out"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(x86_64 i686 wasm)
jobs=${POMU_DEPS_JOBS:-4}
# emcc runs its JavaScript tools with the machine's Node, which finds Debian's modules only here.
export NODE_PATH=/usr/share/nodejs
# A cross build must not find the machine's own libraries through their pkg-config files.
export PKG_CONFIG_LIBDIR=/nonexistent

lcms_options="direct"
webp_options="-DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_LIBWEBPMUX=OFF -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF"
# libde265 is built as a unity build: its forty C++ files compile in less than half the time
# (25 s against 62 s on two cores).
de265_options="-DBUILD_SHARED_LIBS=OFF -DENABLE_SDL=OFF -DENABLE_ENCODER=OFF -DCMAKE_UNITY_BUILD=ON"
heif_options="-DBUILD_SHARED_LIBS=OFF -DENABLE_PLUGIN_LOADING=OFF -DWITH_EXAMPLES=OFF -DWITH_LIBDE265=ON -DWITH_X265=OFF -DWITH_DAV1D=OFF -DWITH_AOM_DECODER=OFF -DWITH_AOM_ENCODER=OFF -DWITH_SvtEnc=OFF -DWITH_RAV1E=OFF"
# dav1d without its assembly: nasm takes some 40 s a Windows target on two cores for it,
# more than the rest of dav1d (20 s), and the set-up runs on every CI build. Its C code
# decodes a phone's AVIF photo fast enough for a background (see the README).
dav1d_options="--default-library=static --buildtype=release -Denable_tools=false -Denable_tests=false -Denable_examples=false -Denable_docs=false -Dlogging=false -Dbitdepths=8,16 -Denable_asm=false"
avif_options="-DBUILD_SHARED_LIBS=OFF -DAVIF_CODEC_DAV1D=ON -DAVIF_ENABLE_WERROR=OFF -DAVIF_BUILD_APPS=OFF -DAVIF_BUILD_TESTS=OFF"

built() { [ -f "$1/lib/$2" ] && [ "$(cat "$1/options" 2>/dev/null)" = "$3" ]; }
# Says how long the library just built took (the set-up's cost is watched on CI).
started=$SECONDS
took() { echo "setup: $1 for $2 took $((SECONDS - started)) s"; started=$SECONDS; }

. "$here/scripts/deb-source.sh"

# The compilers and CMake set-up of a target: cc, ar, cmake_args, meson's cross file.
setup_target() {
  local t=$1
  if [ "$t" = wasm ]; then
    cc=emcc; ar=emar
    cmake_args=(-DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
      "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node")
    cross="$out/meson-cross-wasm.txt"
    cat >"$cross" <<CROSS
[binaries]
c = 'emcc'
cpp = 'em++'
ar = 'emar'

[host_machine]
system = 'emscripten'
cpu_family = 'wasm32'
cpu = 'wasm32'
endian = 'little'
CROSS
  else
    cc=$t-w64-mingw32-gcc-posix; ar=$t-w64-mingw32-ar
    cmake_args=(-DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-$t.cmake")
    cross="$out/meson-cross-$t.txt"
    local family=$t; [ "$t" = i686 ] && family=x86
    cat >"$cross" <<CROSS
[binaries]
c = '$t-w64-mingw32-gcc-posix'
cpp = '$t-w64-mingw32-g++-posix'
ar = '$t-w64-mingw32-ar'
strip = '$t-w64-mingw32-strip'
windres = '$t-w64-mingw32-windres'

[properties]
needs_exe_wrapper = true

[host_machine]
system = 'windows'
cpu_family = '$family'
cpu = '$t'
endian = 'little'
CROSS
  fi
}

# needs NAME ARCHIVE OPTIONS: whether NAME-<target> must be built (again) with OPTIONS; sets
# prefix, bdir and the stamp for install_lib.
needs() {
  prefix="$out/$1-$t" bdir="$out/$1-build-$t" stamp=$3
  ! built "$prefix" "$2" "$3"
}
# install_lib LIBRARY ARCHIVE INCLUDE-FOLDER HEADER...: the built archive and its headers
# into $prefix, with the stamp of the options they were built with.
install_lib() {
  local library=$1 archive=$2 folder=$3
  shift 3
  rm -rf "$prefix"
  mkdir -p "$prefix/lib" "$prefix/include/$folder"
  cp "$archive" "$prefix/lib/"
  cp "$@" "$prefix/include/$folder/"
  echo "$stamp" >"$prefix/options"
  took "$library" "$t"
}

cmake_lib() {  # source, build folder, target, options...
  local src=$1 bdir=$2 target=$3; shift 3
  rm -rf "$bdir"
  cmake -Wno-dev -S "$src" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=Release "${cmake_args[@]}" "$@" $size_options >/dev/null
  cmake --build "$bdir" --target "$target" -j "$jobs" >/dev/null
}

for t in "${targets[@]}"; do
  setup_target "$t"
  started=$SECONDS
  # The page downloads its module before its first frame: there the libraries are built for
  # size, and dav1d for 8-bit pictures only (the 10- and 12-bit code doubles it).
  size_options="" dav1d_target_options=$dav1d_options opt=-O2
  if [ "$t" = wasm ]; then
    size_options="-DCMAKE_BUILD_TYPE=MinSizeRel"
    dav1d_target_options="${dav1d_options/--buildtype=release/--buildtype=minsize}"
    dav1d_target_options="${dav1d_target_options/-Dbitdepths=8,16/-Dbitdepths=8}"
    opt=-Os
  fi

  if needs lcms2 liblcms2.a "$lcms_options $opt"; then
    echo "setup: building lcms2 for $t"
    src=$(deb_source lcms2 'lcms2-[0-9]*')
    rm -rf "$bdir"
    mkdir -p "$bdir"
    # Compiled directly: it is plain C without configuration, and its own builds (autotools,
    # meson) need more set-up for each cross target than its thirty files do.
    for c in "$src"/src/*.c; do
      "$cc" $opt -I"$src/include" -c "$c" -o "$bdir/$(basename "$c" .c).o" &
      [ "$(jobs -r | wc -l)" -lt "$jobs" ] || wait -n
    done
    wait
    "$ar" rcs "$bdir/liblcms2.a" "$bdir"/*.o
    install_lib lcms2 "$bdir/liblcms2.a" "" "$src/include/lcms2.h"
  fi

  if needs webp libwebpdecoder.a "$webp_options${size_options:+ $size_options}"; then
    echo "setup: building libwebp for $t"
    src=$(deb_source libwebp 'libwebp-[0-9]*')
    cmake_lib "$src" "$bdir" webpdecoder $webp_options
    install_lib libwebp "$bdir/libwebpdecoder.a" webp "$src/src/webp/decode.h" "$src/src/webp/types.h"
  fi

  if needs de265 libde265.a "$de265_options${size_options:+ $size_options}"; then
    echo "setup: building libde265 for $t"
    src=$(deb_source libde265 'libde265-[0-9]*')
    cmake_lib "$src" "$bdir" de265 $de265_options
    install_lib libde265 "$bdir/libde265/libde265.a" libde265 "$src/libde265/de265.h" "$bdir/libde265/de265-version.h"
  fi

  # The page's module has no threads: tiles are decoded one after another there. Nor does it
  # want libheif's JavaScript bindings (embind), which its header of bindings would register:
  # that header's include guard is defined up front so it reads as empty.
  heif_target_options=$heif_options
  [ "$t" = wasm ] && heif_target_options="$heif_options -DENABLE_MULTITHREADING_SUPPORT=OFF -DCMAKE_CXX_FLAGS=-DLIBHEIF_BOX_EMSCRIPTEN_H"
  if needs heif libheif.a "$heif_target_options${size_options:+ $size_options}"; then
    echo "setup: building libheif for $t"
    src=$(deb_source libheif 'libheif-[0-9]*')
    cmake_lib "$src" "$bdir" heif $heif_target_options -DLIBDE265_INCLUDE_DIR="$out/de265-$t/include" \
      -DLIBDE265_LIBRARY="$out/de265-$t/lib/libde265.a"
    install_lib libheif "$bdir/libheif/libheif.a" libheif "$src/libheif/heif.h" "$bdir/libheif/heif_version.h"
  fi

  if needs dav1d libdav1d.a "$dav1d_target_options"; then
    echo "setup: building dav1d for $t"
    src=$(deb_source dav1d 'dav1d-[0-9]*')
    rm -rf "$bdir"
    meson setup "$bdir" "$src" --cross-file "$cross" --prefix="$prefix" --libdir=lib $dav1d_target_options >/dev/null
    ninja -C "$bdir" -j "$jobs" src/libdav1d.a >/dev/null
    install_lib dav1d "$bdir/src/libdav1d.a" dav1d "$src"/include/dav1d/*.h "$bdir/include/dav1d/version.h"
  fi

  if needs avif libavif.a "$avif_options${size_options:+ $size_options}"; then
    echo "setup: building libavif for $t"
    src=$(deb_source libavif 'libavif-[0-9]*')
    cmake_lib "$src" "$bdir" avif $avif_options -DDAV1D_INCLUDE_DIR="$out/dav1d-$t/include" \
      -DDAV1D_LIBRARY="$out/dav1d-$t/lib/libdav1d.a"
    install_lib libavif "$bdir/libavif.a" avif "$src/include/avif/avif.h"
  fi
done
