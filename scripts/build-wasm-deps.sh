#!/usr/bin/env bash
# Builds static zlib, libpng and libjpeg-turbo for WebAssembly with Debian's Emscripten, from
# Debian's source packages, into build/deps/ of the project (kept out of git): zlib-wasm,
# png-wasm and jpeg-wasm, for the web preset. Emscripten's own ports (-sUSE_LIBPNG, ...) are
# downloaded at build time, which these machines cannot do. Skips what is already built with
# the same options (a stamp in each install records them).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out="$here/build/deps"
mkdir -p "$out"
. "$here/scripts/deb-source.sh"
# emcc runs its JavaScript tools with the machine's Node, which finds Debian's modules only here.
export NODE_PATH=/usr/share/nodejs

zlib_options="static-only"
png_options="-DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF"
jpeg_options="-DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF"
built() { [ -f "$1/lib/$2" ] && [ "$(cat "$1/options" 2>/dev/null)" = "$3" ]; }

zprefix="$out/zlib-wasm"
pprefix="$out/png-wasm"
jprefix="$out/jpeg-wasm"
if built "$zprefix" libz.a "$zlib_options" && built "$pprefix" libpng.a "$png_options" &&
   built "$jprefix" libjpeg.a "$jpeg_options"; then
  exit 0
fi

configure() {  # source folder, build folder, options...
  local src=$1 bdir=$2; shift 2
  emcmake cmake -Wno-dev -S "$src" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
}

if ! built "$zprefix" libz.a "$zlib_options"; then
  echo "setup: building zlib for WebAssembly"
  zsrc=$(deb_source zlib 'zlib-[0-9]*')
  rm -rf "$zprefix"
  # Compiled directly: zlib's CMake build names its shared and static libraries alike for
  # Emscripten (both libz.a), which Ninja refuses.
  bdir="$out/zlib-build-wasm"
  rm -rf "$bdir"
  mkdir -p "$bdir" "$zprefix/lib" "$zprefix/include"
  cp "$zsrc"/*.c "$zsrc"/*.h "$bdir/"
  # As zlib's configure does on a Unix system: the library and its users see <unistd.h>.
  sed -i 's/^#ifdef HAVE_UNISTD_H.*/#if 1/' "$bdir/zconf.h"
  cp "$bdir/zlib.h" "$bdir/zconf.h" "$zprefix/include/"
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
           inftrees trees uncompr zutil; do
    emcc -O2 -c "$bdir/$c.c" -o "$bdir/$c.o"
  done
  emar rcs "$zprefix/lib/libz.a" "$bdir"/*.o
  echo "$zlib_options" >"$zprefix/options"
fi

if ! built "$pprefix" libpng.a "$png_options"; then
  echo "setup: building libpng for WebAssembly"
  psrc=$(deb_source libpng1.6 'libpng1.6-[0-9]*')
  rm -rf "$pprefix"
  bdir="$out/png-build-wasm"
  rm -rf "$bdir"
  configure "$psrc" "$bdir" $png_options -DZLIB_INCLUDE_DIR="$zprefix/include" \
    -DZLIB_LIBRARY="$zprefix/lib/libz.a" -DCMAKE_INSTALL_PREFIX="$pprefix"
  cmake --build "$bdir" >/dev/null
  cmake --install "$bdir" >/dev/null
  echo "$png_options" >"$pprefix/options"
fi

if ! built "$jprefix" libjpeg.a "$jpeg_options"; then
  echo "setup: building libjpeg-turbo for WebAssembly"
  jsrc=$(deb_source libjpeg-turbo 'libjpeg-turbo-[0-9]*')
  rm -rf "$jprefix"
  bdir="$out/jpeg-build-wasm"
  rm -rf "$bdir"
  # Emscripten's CMake measures type sizes wrongly here (9 bytes): wasm32 has 4-byte ones.
  configure "$jsrc" "$bdir" $jpeg_options -DCMAKE_INSTALL_PREFIX="$jprefix" \
    -DSIZE_T=4 -DUNSIGNED_LONG=4
  cmake --build "$bdir" --target jpeg-static >/dev/null
  mkdir -p "$jprefix/lib" "$jprefix/include"
  cp "$bdir/libjpeg.a" "$jprefix/lib/"
  cp "$bdir/jconfig.h" "$jsrc/jpeglib.h" "$jsrc/jmorecfg.h" "$jsrc/jerror.h" "$jprefix/include/"
  echo "$jpeg_options" >"$jprefix/options"
fi
