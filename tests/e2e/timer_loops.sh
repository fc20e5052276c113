#!/usr/bin/env bash
# The forms' timers keep running inside a message box shown from a timer's handler (as an
# MCI error is shown while the screen plays), a timer started there ticks too, and ending
# the program's loop from inside the box ends the box and the loop (timer_loops.exe).
#
#   tests/e2e/timer_loops.sh
source "$(dirname "$0")/lib.sh"

e2e_begin timer_loops
PROGRAM="$E2E_PROGRAMS/timer_loops.exe"
e2e_need "$PROGRAM"

out=$(e2e_wine "$PROGRAM")
rc=$?
out=$(tr -d '\r' <<<"$out")
e2e_log "timer_loops: $out (exit $rc)"
read -r _ box1 _ started _ box2 <<<"$out"
e2e_check "the loop ends with the exit code given inside the second box (3)" test "$rc" = 3
e2e_check "a timer ticks on while the first box is up ($box1 ticks)" test "${box1:-0}" -ge 10
e2e_check "a timer started inside the box ticks there ($started ticks)" test "${started:-0}" -ge 3
e2e_check "the quit inside the second box came at its fifth tick ($box2)" test "${box2:-0}" = 5
e2e_end
