#!/usr/bin/env bash
# The screen's start with a 100 MB Settei.ini of short keys in the user's folder, in the
# simulator under a memory limit of 1 GB: the file is too large to be read (the settings are
# the defaults), so the game plays to its end as with no file, within the limit, and the file
# is left byte for byte as it was.
#
#   tests/sim/huge_settings.sh [build/native/pomuran_sim]
set -euo pipefail
sim=${1:-build/native/pomuran_sim}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
python3 - "$folder/Settei.ini" <<'PY'
import sys
head = b"[Settei]\r\nSound=0\r\n[Junk]\r\n"
size = 100 << 20
with open(sys.argv[1], "wb") as f:
    f.write((head + b"k=1\r\n" * ((size - len(head)) // 5 + 1))[:size])
PY
before=$(md5sum <"$folder/Settei.ini")
start=$(date +%s%N)
out=$( (ulimit -v 1048576; "$sim" --size 800x600 --seed 5 --ticks 3000 --user-data "$folder") )
ms=$(( ($(date +%s%N) - start) / 1000000 ))
grep -q '"event":"end"' <<<"$out" || { echo "huge settings: the game did not reach its end"; exit 1; }
# With the file's Sound=0 read, no effect would play.
grep -q '"event":"sound"' <<<"$out" || { echo "huge settings: not the defaults (no sound played)"; exit 1; }
[ "$(md5sum <"$folder/Settei.ini")" = "$before" ] || { echo "huge settings: the file was changed"; exit 1; }
echo "huge settings: the game ran with the defaults in ${ms} ms under 1 GB; the file is unchanged"
