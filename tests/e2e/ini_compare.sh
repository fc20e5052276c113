#!/usr/bin/env bash
# Our INI file (store::IniFile) against the system's GetPrivateProfileStringA and
# WritePrivateProfileStringA under Wine, with a Japanese code page: ini_compare.exe runs each
# case through both on copies of one file (in a work folder whose name holds Japanese and a
# blank) and prints one line per case; each line becomes one check here.
#
# Where Wine is not Windows: Wine's WritePrivateProfileString parses the whole file and
# writes it back in its own normal form (blank lines dropped, "key = value" turned into
# "key=value", LF-only and CR-only line ends turned into CR LF), while Windows changes only the
# one value. For the cases marked so in the program, a byte difference under Wine is accepted
# when the system reads both files alike, key by key; on Windows the bytes must be equal.
# Wine compares section and key names without regard to the case of ASCII letters only; ours
# does the same.
#
#   tests/e2e/ini_compare.sh        (POMU_WIN64_BUILD names the x86_64 build, default build/win64)
source "$(dirname "$0")/lib.sh"

e2e_begin ini_compare 640x480
PROGRAM="$E2E_PROGRAMS/ini_compare.exe"
e2e_need "$PROGRAM"

WORK="$E2E_DIR/作業 フォルダ"
OUT="$E2E_DIR/logs/ini_compare.out"
e2e_wine "$PROGRAM" "$(e2e_winpath "$WORK")" >"$OUT" 2>"$E2E_DIR/logs/ini_compare.err"
rc=$?

cases=0
while IFS= read -r line; do
  line=${line%$'\r'}
  case "$line" in
    "ok   "*) e2e_pass "${line#ok   }"; cases=$((cases + 1)) ;;
    "DIFF "*) e2e_fail "${line#DIFF }"; cases=$((cases + 1)) ;;
    "FAIL "*) e2e_fail "${line#FAIL }" ;;
    "#"*) e2e_log "${line#\# }" ;;
    *) echo "$line" ;;
  esac
done <"$OUT"

e2e_check "every case ran and the program reports no difference (exit $rc)" test "$rc" = 0 -a "$cases" -gt 40
e2e_check "the work folder with a Japanese name holds the case files" test -f "$WORK/ours1.ini"
e2e_end
