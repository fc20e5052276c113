#!/usr/bin/env bash
# Cross-builds the static libjpeg-turbo for MinGW-w64 (x86_64 and i686) from Debian's source
# package, into build/deps/ of the project (kept out of git), with its SIMD code (nasm): the
# background pictures are full-screen JPEGs, decoded at every start. Skips what is already
# built with the same options (a stamp in each install records them).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out="$here/build/deps"
mkdir -p "$out"

options="-DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=ON"
built() { [ -f "$1/lib/libjpeg.a" ] && [ "$(cat "$1/options" 2>/dev/null)" = "$options" ]; }

need=0
for arch in x86_64 i686; do
  built "$out/jpeg-$arch" || need=1
done
[ $need = 1 ] || exit 0

. "$here/scripts/deb-source.sh"
src=$(deb_source libjpeg-turbo 'libjpeg-turbo-[0-9]*')

for arch in x86_64 i686; do
  prefix="$out/jpeg-$arch"
  built "$prefix" && continue
  rm -rf "$prefix"
  echo "setup: building libjpeg-turbo for $arch-w64-mingw32"
  tc="$out/toolchain-$arch.cmake"
  cat > "$tc" <<TC
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR $arch)
set(CMAKE_C_COMPILER $arch-w64-mingw32-gcc)
set(CMAKE_RC_COMPILER $arch-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$arch-w64-mingw32)
TC
  bdir="$out/jpeg-build-$arch"
  rm -rf "$bdir"
  cmake -Wno-dev -S "$src" -B "$bdir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$tc" -DCMAKE_BUILD_TYPE=Release \
    $options -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
  cmake --build "$bdir" --target jpeg-static >/dev/null
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$bdir/libjpeg.a" "$prefix/lib/"
  cp "$bdir/jconfig.h" "$src/jpeglib.h" "$src/jmorecfg.h" "$src/jerror.h" "$prefix/include/"
  echo "$options" >"$prefix/options"
done
