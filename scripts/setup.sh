#!/usr/bin/env bash
# Installs everything the build and the tests need on a Debian machine, idempotently:
# compilers (native and MinGW-w64, and clang with its sanitizer and libFuzzer runtimes), Wine
# with Xvfb and the Japanese locale and fonts, Emscripten with Node and Chromium, the Linux
# program's X11, font and sound libraries, and the MinGW and WebAssembly builds of
# libjpeg-turbo, libpng and zlib, and of the WebP, HEIC, AVIF and colour-management libraries
# (from Debian's own source packages).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  googletest libgtest-dev libjpeg62-turbo-dev libpng-dev zlib1g-dev
  # WebP, HEIC and AVIF pictures and their colours (native build), meson for dav1d's cross
  # builds, and the formats' own encoders and decoders, which make and check test pictures
  libwebp-dev libheif-dev libde265-dev libavif-dev libdav1d-dev liblcms2-dev meson
  webp libheif-examples libavif-bin
  mingw-w64 g++-mingw-w64-x86-64 g++-mingw-w64-i686 nasm
  wine64 xvfb xserver-xephyr xdotool imagemagick x11-utils libx11-dev
  fonts-ipafont-mincho fonts-ipafont-gothic
  locales zip unzip dpkg-dev
  python3-pil python3-numpy icoutils
  # Python also writes the payload digests into the built installer (cmake/stamp_installer_digests.py)
  python3
  # djpeg, which the picture benchmark compares the progressive JPEG figures with
  libjpeg-turbo-progs
  # chattr, which makes the installer test's Windows folder one without write rights
  e2fsprogs
  # The web build: Emscripten, Node to run its programs, Chromium for the browser's tests
  emscripten nodejs chromium
  # The General MIDI SoundFont the browser page plays its MIDI music with (GPL-2; the build
  # copies it and its licence into the site)
  timgm6mb-soundfont
  # The Linux program (preset linux): Xlib with XShm, RandR and Xinerama, FreeType and
  # fontconfig, SDL2 audio, FluidSynth (which plays with the SoundFont above); its tests run
  # it on Xvfb and Xephyr and set the X resources with xrdb (x11-xserver-utils)
  libx11-dev libxext-dev libxrandr-dev libxinerama-dev libfreetype-dev libfontconfig-dev
  libsdl2-dev libfluidsynth-dev x11-xserver-utils
  # The Linux settings dialog (GTK 3) and its test: GTK's accessibility on a session bus
  # (pyatspi drives the dialog), the Noto CJK faces the font chooser picks from
  libgtk-3-dev dbus-daemon at-spi2-core libatk-adaptor python3-pyatspi fonts-noto-cjk
  # The Debian package of the Linux screen saver (scripts/make-deb.sh) and its checks:
  # lintian, desktop-file-validate, and xscreensaver running the installed hack
  lintian desktop-file-utils xscreensaver xdg-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# 32-bit Wine, so the i686 delivery runs end to end as well as the 64-bit one. It needs the
# i386 architecture in dpkg; it also brings the `wine` launcher. Only where the kernel runs
# 32-bit programs at all: a kernel started with ia32 emulation off (as on some virtual
# machines) refuses every 32-bit binary with "Exec format error", and there the package would
# only make every new 64-bit prefix try, and fail, to start its 32-bit half.
if "$here/scripts/kernel-runs-i386.sh"; then
  if ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q "install ok installed"; then
    echo "setup: installing wine32:i386"
    dpkg --print-foreign-architectures | grep -qx i386 || $SUDO dpkg --add-architecture i386
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends wine32:i386 >/dev/null
  fi
else
  echo "setup: this kernel does not run 32-bit programs (ia32 emulation is off): no 32-bit Wine," \
    "so the 32-bit delivery is built but cannot be run here"
fi

# Japanese locale: Wine then reports code page 932 to the programs.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP.utf8$'; then
  echo "setup: generating ja_JP.UTF-8"
  $SUDO sed -i 's/^# *ja_JP.UTF-8 UTF-8/ja_JP.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi

# MinGW builds of libjpeg-turbo, one per Windows architecture.
"$here/scripts/build-mingw-jpeg.sh"
# ... and of zlib and libpng, for PNG backgrounds.
"$here/scripts/build-mingw-png.sh"
# The same three libraries for WebAssembly (preset web).
"$here/scripts/build-wasm-deps.sh"
# libwebp, libheif with libde265, libavif with dav1d and Little CMS, for both Windows
# architectures and WebAssembly (the page's picture decoder, pomuran_pictures).
"$here/scripts/build-picture-deps.sh" x86_64 i686 wasm
