#!/usr/bin/env bash
# Makes what a user downloads, for both Windows architectures: build/<preset>/delivery/
# ぽむらんセーバー/ (both programs, ReadMe.txt, PomuranScrData/) and its zip
# build/<preset>/delivery/PomuranScr-<arch>.zip. Builds what is missing first.
#
#   scripts/make-delivery.sh [win64] [win32]     (default: both)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(win64 win32)
for preset in "${presets[@]}"; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target delivery -j2
done
ls -l build/*/delivery/PomuranScr-*.zip
