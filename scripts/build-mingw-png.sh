#!/usr/bin/env bash
# Cross-builds static zlib and libpng for MinGW-w64 (x86_64 and i686) from Debian's source
# packages (zlib, libpng1.6), into build/deps/ of the project (kept out of git): zlib-<arch>
# and png-<arch>. Backgrounds may be PNG files, and the programs must import only system
# DLLs, hence static libraries. Skips what is already built with the same options (a stamp
# in each install records them).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out="$here/build/deps"
mkdir -p "$out"

zlib_options="static-only"
png_options="-DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF"
zlib_built() { [ -f "$1/lib/libz.a" ] && [ "$(cat "$1/options" 2>/dev/null)" = "$zlib_options" ]; }
png_built() { [ -f "$1/lib/libpng.a" ] && [ "$(cat "$1/options" 2>/dev/null)" = "$png_options" ]; }

need=0
for arch in x86_64 i686; do
  zlib_built "$out/zlib-$arch" || need=1
  png_built "$out/png-$arch" || need=1
done
[ $need = 1 ] || exit 0

. "$here/scripts/deb-source.sh"
zsrc=$(deb_source zlib 'zlib-[0-9]*')
psrc=$(deb_source libpng1.6 'libpng1.6-[0-9]*')

for arch in x86_64 i686; do
  tc="$out/toolchain-$arch.cmake"
  if [ ! -f "$tc" ]; then
    cat > "$tc" <<TC
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR $arch)
set(CMAKE_C_COMPILER $arch-w64-mingw32-gcc)
set(CMAKE_RC_COMPILER $arch-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$arch-w64-mingw32)
TC
  fi

  zprefix="$out/zlib-$arch"
  if ! zlib_built "$zprefix"; then
    echo "setup: building zlib for $arch-w64-mingw32"
    rm -rf "$zprefix"
    # zlib's CMake build moves zconf.h out of its source folder, so it builds a copy.
    bdir="$out/zlib-build-$arch"
    rm -rf "$bdir"
    cp -r "$zsrc" "$bdir"
    cmake -Wno-dev -S "$bdir" -B "$bdir/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$tc" \
      -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$bdir/build" --target zlibstatic >/dev/null
    mkdir -p "$zprefix/lib" "$zprefix/include"
    cp "$bdir/build/libzlibstatic.a" "$zprefix/lib/libz.a"
    cp "$bdir/zlib.h" "$bdir/build/zconf.h" "$zprefix/include/"
    echo "$zlib_options" >"$zprefix/options"
  fi

  pprefix="$out/png-$arch"
  if ! png_built "$pprefix"; then
    echo "setup: building libpng for $arch-w64-mingw32"
    rm -rf "$pprefix"
    bdir="$out/png-build-$arch"
    rm -rf "$bdir"
    cmake -Wno-dev -S "$psrc" -B "$bdir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$tc" -DCMAKE_BUILD_TYPE=Release \
      $png_options -DZLIB_INCLUDE_DIR="$zprefix/include" -DZLIB_LIBRARY="$zprefix/lib/libz.a" \
      -DCMAKE_INSTALL_PREFIX="$pprefix" >/dev/null
    cmake --build "$bdir" >/dev/null
    cmake --install "$bdir" >/dev/null
    echo "$png_options" >"$pprefix/options"
  fi
done
