#!/bin/bash
# Records, or checks, the screen's golden frames: the simulator plays fixed seeds on several
# screen sizes and hashes the frame at fixed ticks, and hashes the stream of play events.
# The same seed must play the same game frame for frame, so any change to how the play is
# kept or drawn that should not show must leave every hash as it is.
#
#   tests/golden/record.sh [SIM]          write tests/golden/frames.txt
#   tests/golden/record.sh --check [SIM]  replay and compare with tests/golden/frames.txt
#
# SIM is the pomuran_sim program (default: build/native/pomuran_sim of this tree).
# Each line of frames.txt: case name, tick, and a 64-bit FNV-1a hash of that frame's pixels;
# a case's "events" line holds the SHA-256 of its JSON event lines.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
mode=record
if [ "${1:-}" = "--check" ]; then
  mode=check
  shift
fi
sim=${1:-$root/build/native/pomuran_sim}
[ -x "$sim" ] || { echo "record.sh: no simulator at $sim" >&2; exit 2; }

ticks=30000
every=1000
sizes="800x600 1024x768 1280x1024"
seeds="1 42 20260"
# "plain" plays with the default settings; "meanings" shows every meaning from the start.
# The program folder is tests/golden/exe, whose two small background pictures keep the
# frames independent of the shipped pictures.
settings="plain meanings"

record() {
  local size seed setting out data
  out=$(mktemp)
  for setting in $settings; do
    data=/nonexistent
    [ "$setting" = meanings ] && data=$here/meanings
    for size in $sizes; do
      for seed in $seeds; do
        local name="$size/seed$seed/$setting" lines
        lines=$("$sim" --size "$size" --seed "$seed" --ticks "$ticks" --user-data "$data" \
          --exe-dir "$here/exe" --frame-hash-every "$every" 2>/dev/null | grep '^{')
        grep '"event":"frame"' <<<"$lines" |
          sed -E 's/.*"tick":([0-9]+),.*"hash":"([0-9a-f]+)".*/\1 \2/' |
          while read -r tick hash; do echo "$name $tick $hash"; done
        echo "$name events $(grep -v '"event":"frame"' <<<"$lines" | sha256sum | cut -d' ' -f1)"
      done
    done
  done >"$out"
  echo "$out"
}

recorded=$(record)
if [ "$mode" = record ]; then
  mv "$recorded" "$here/frames.txt"
  echo "recorded $(wc -l <"$here/frames.txt") hashes in $here/frames.txt"
  exit 0
fi
if diff -u "$here/frames.txt" "$recorded" >"$recorded.diff"; then
  echo "golden frames: $(wc -l <"$recorded") hashes match"
  rm -f "$recorded" "$recorded.diff"
  exit 0
fi
echo "golden frames differ (- recorded, + now):"
head -n 40 "$recorded.diff"
rm -f "$recorded" "$recorded.diff"
exit 1
