#!/usr/bin/env bash
# Our RIFF WAVE reader (sound::ReadWaveFile) against the system's mmio functions under Wine:
# wave_compare.exe writes a table of WAVE files (chunks in odd places, 16-, 18- and 40-byte
# "fmt " chunks, broken and missing files, a Japanese file name) into a work folder, walks each
# with both readers the way the sound component loads a file, and prints one line per case;
# the shipped effect sounds are compared too. Each line becomes one check here.
#
#   tests/e2e/wave_compare.sh        (POMU_WIN64_BUILD names the x86_64 build, default build/win64)
source "$(dirname "$0")/lib.sh"

e2e_begin wave_compare 640x480
PROGRAM="$E2E_PROGRAMS/wave_compare.exe"
e2e_need "$PROGRAM"

WORK="$E2E_DIR/波形 比較"
OUT="$E2E_DIR/logs/wave_compare.out"
shipped=()
for f in Shutugen.wav Seikai.wav Shometu2.wav; do
  if [ -f "$E2E_REPO/assets/PomuranScrData/$f" ]; then
    shipped+=("$(e2e_winpath "$E2E_REPO/assets/PomuranScrData/$f")")
  else
    e2e_log "shipped effect $f is not there yet; not compared"
  fi
done
e2e_wine "$PROGRAM" "$(e2e_winpath "$WORK")" "${shipped[@]}" >"$OUT" 2>"$E2E_DIR/logs/wave_compare.err"
rc=$?

cases=0
while IFS= read -r line; do
  line=${line%$'\r'}
  case "$line" in
    "ok   "*) e2e_pass "${line#ok   }"; cases=$((cases + 1)) ;;
    "DIFF "*) e2e_fail "${line#DIFF }"; cases=$((cases + 1)) ;;
    "FAIL "*) e2e_fail "${line#FAIL }" ;;
    *) echo "$line" ;;
  esac
done <"$OUT"

e2e_check "every case ran and the readers agree (exit $rc)" test "$rc" = 0 -a "$cases" -ge $((17 + ${#shipped[@]}))
e2e_check "the Japanese file name was written in the work folder" test -f "$WORK/出現 音.wav"
e2e_end
