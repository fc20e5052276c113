#!/usr/bin/env bash
# Benchmark (prints figures; it is not a timed test): the screen saver at 1920x1080 with the
# fastest fall (BallSpeed 1) and a background picture, beside the least a full-screen program
# that animates at the same pace can do (bench_floor.exe: one 50 x 50 square repainted every
# 150 ms). For each, run alone for BENCH_SECONDS (default 60) under Wine on Xvfb:
#
#   first frame  time from starting the program to the first screenshot in which at least
#                90% of the screen differs from the screen before the start; for the screen
#                saver also the well frame's wall must be drawn. Screenshots are polled, so
#                the figure is late by up to one poll (printed as "poll"). bench_floor also
#                writes the time of its first WM_PAINT, printed as "own".
#   CPU          user + system time of the program's own Wine process (/proc/PID/stat), over
#                the whole run and from the first frame on (steady state).
#   peak memory  VmHWM of that process (/proc/PID/status).
#
# BENCH_RUNS (default 5) repeats the pair of runs, alternating, and sums the figures: single
# runs spread too widely with the game played and the machine's other work to be read alone.
# Targets: CPU of the screen saver at most 1.5 times the floor's, peak memory at most 40 MB
# above it. A missed target is printed, not failed; the script fails only when it could not
# measure. The figures are written to build/e2e/benchmark/figures.txt as well.
#
#   tests/e2e/benchmark.sh     (POMU_WIN64_BUILD names the x86_64 build)
source "$(dirname "$0")/lib.sh"

SECONDS_EACH=${BENCH_SECONDS:-60}
W=1920
H=1080
CLK_TCK=$(getconf CLK_TCK)
FLOOR="$E2E_PROGRAMS/bench_floor.exe"

e2e_begin benchmark ${W}x${H}
e2e_need "$POMU_SCR" "$(dirname "$POMU_SCR")/PomuranScrData/Haikei.bmp" "$FLOOR" "$E2E_PROGRAMS/wininfo.exe"
e2e_geometry $W $H

mkdir -p "$E2E_USERDATA"
printf '[Settei]\r\nBallSpeed=1\r\n' >"$E2E_USERDATA/Settei.ini"

# e2e_begin keeps one Wine session (wineserver, desktop, services) up for the whole run, so
# neither program pays for starting it.
xdotool mousemove $((W - 1)) $((H - 1))

now_ms() { date +%s%3N; }

# utime + stime in clock ticks; the name field may hold blanks, so cut after its ')'.
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
peak_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }
seconds_of_ticks() { awk -v t="$1" -v hz="$CLK_TCK" 'BEGIN {printf "%.2f", t / hz}'; }

# A small sample of the screen is enough to see whether it changed.
sample_screen() { import -window root "$E2E_DIR/.poll.ppm" && convert "$E2E_DIR/.poll.ppm" -sample 192x108 "$1"; }

changed_share() {
  convert "$1" "$2" -compose difference -composite -separate -evaluate-sequence max -threshold 12% \
    -format '%[fx:floor(mean*100)]' info:
}

well_drawn() {
  local wall
  wall=$(e2e_shot_pixels .poll.ppm $((E2E_FRAME_LEFT + 7)) $((H - 60)) $((E2E_FRAME_LEFT + 7)) $((H / 2)))
  e2e_is_grey "$(head -n 1 <<<"$wall")" && e2e_is_grey "$(tail -n 1 <<<"$wall")"
}

# measure <label> <needs-well 0|1> <program> [args...]: sets FIG_FIRST, FIG_POLL, FIG_CPU,
# FIG_CPU_STEADY, FIG_PEAK_MB, FIG_T0 (start, ms since 1970) and MEASURED_PID.
measure() {
  local label=$1 needs_well=$2
  shift 2
  local base="$E2E_DIR/.base-$label.ppm" shot="$E2E_DIR/.shot-$label.ppm"
  sample_screen "$base"
  local t0 pid first="" last_poll=0 poll_ms=0 share
  t0=$(now_ms)
  pid=$(e2e_wine_bg "$@")
  MEASURED_PID=$pid
  local name
  name=$(basename "$1")
  if ! tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF "$name"; then
    e2e_fail "$label: PID $pid runs $name" "$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
    return 1
  fi
  local deadline=$((t0 + 30000)) before after
  while [ "$(now_ms)" -lt $deadline ]; do
    before=$(now_ms)
    sample_screen "$shot"
    after=$(now_ms)
    share=$(changed_share "$base" "$shot")
    if [ "$share" -ge 90 ] && { [ "$needs_well" = 0 ] || well_drawn; }; then
      first=$((after - t0))
      poll_ms=$((after - last_poll))
      [ $last_poll = 0 ] && poll_ms=$((after - t0))
      break
    fi
    last_poll=$before
    e2e_running "$pid" || break
  done
  if [ -z "$first" ]; then
    e2e_fail "$label: the first frame appears within 30 s"
    return 1
  fi
  local ticks_at_first
  ticks_at_first=$(cpu_ticks "$pid")
  cp "$E2E_DIR/.poll.ppm" "$E2E_DIR/$label-first.ppm"

  local wait_ms=$((t0 + SECONDS_EACH * 1000 - $(now_ms)))
  [ $wait_ms -gt 0 ] && sleep "$(awk -v m=$wait_ms 'BEGIN {printf "%.3f", m / 1000}')"
  if ! e2e_running "$pid"; then
    e2e_fail "$label: still runs after $SECONDS_EACH s"
    return 1
  fi
  local ticks peak
  ticks=$(cpu_ticks "$pid")
  peak=$(peak_kb "$pid")
  e2e_screenshot "$label-end.png"
  FIG_FIRST=$(awk -v m=$first 'BEGIN {printf "%.2f", m / 1000}')
  FIG_POLL=$(awk -v m=$poll_ms 'BEGIN {printf "%.2f", m / 1000}')
  FIG_CPU=$(seconds_of_ticks "$ticks")
  FIG_CPU_STEADY=$(seconds_of_ticks $((ticks - ticks_at_first)))
  FIG_PEAK_MB=$(awk -v k="$peak" 'BEGIN {printf "%.1f", k / 1024}')
  FIG_T0=$t0
  e2e_pass "$label: measured"
}

# ---------------------------------------------------------------- runs
# The figures of one minute vary with the game played (the clock seeds it) and with the
# machine's other work; BENCH_RUNS > 1 alternates the two programs and sums the figures.
RUNS=${BENCH_RUNS:-5}
sum() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a + b}'; }
max() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.1f", (a > b) ? a : b}'; }
F_CPU=0 F_STEADY=0 F_PEAK=0 S_CPU=0 S_STEADY=0 S_PEAK=0
ROWS=()
for run in $(seq "$RUNS"); do
  rm -f "$E2E_DIR/floor-paint.txt"
  measure floor 0 "$FLOOR" --seconds $((SECONDS_EACH + 30)) --first-paint "$(e2e_winpath "$E2E_DIR/floor-paint.txt")" || {
    e2e_end; exit 1; }
  own="-"
  if [ -s "$E2E_DIR/floor-paint.txt" ]; then
    own=$(awk -v p="$(cat "$E2E_DIR/floor-paint.txt")" -v t="$FIG_T0" 'BEGIN {printf "%.2f", (p - t) / 1000}')
  fi
  e2e_kill "$MEASURED_PID"
  ROWS+=("$(printf '%-4s %-20s %-24s %9ss %11ss %9s MB' "$run" bench_floor.exe "$FIG_FIRST s ($FIG_POLL; $own)" \
    "$FIG_CPU" "$FIG_CPU_STEADY" "$FIG_PEAK_MB")")
  F_CPU=$(sum "$F_CPU" "$FIG_CPU") F_STEADY=$(sum "$F_STEADY" "$FIG_CPU_STEADY") F_PEAK=$(max "$F_PEAK" "$FIG_PEAK_MB")
  sleep 2

  measure screen 1 "$POMU_SCR" /s || { e2e_end; exit 1; }
  E2E_SCREEN_PID=$MEASURED_PID
  e2e_screen_stop >/dev/null
  ROWS+=("$(printf '%-4s %-20s %-24s %9ss %11ss %9s MB' "$run" "screen saver (.scr)" "$FIG_FIRST s ($FIG_POLL; -)" \
    "$FIG_CPU" "$FIG_CPU_STEADY" "$FIG_PEAK_MB")")
  S_CPU=$(sum "$S_CPU" "$FIG_CPU") S_STEADY=$(sum "$S_STEADY" "$FIG_CPU_STEADY") S_PEAK=$(max "$S_PEAK" "$FIG_PEAK_MB")
  sleep 2
done

# ---------------------------------------------------------------- figures
verdict() { awk -v v="$1" -v limit="$2" 'BEGIN {print (v <= limit) ? "met" : "MISSED"}'; }
CPU_RATIO=$(awk -v s="$S_CPU" -v f="$F_CPU" 'BEGIN {printf "%.2f", (f > 0) ? s / f : 999}')
STEADY_RATIO=$(awk -v s="$S_STEADY" -v f="$F_STEADY" 'BEGIN {printf "%.2f", (f > 0) ? s / f : 999}')
MEM_DIFF=$(awk -v s="$S_PEAK" -v f="$F_PEAK" 'BEGIN {printf "%.1f", s - f}')
{
  echo "benchmark: ${W}x${H}, BallSpeed 1, ${SECONDS_EACH} s per program and run, $RUNS run(s), $(nproc) cores," \
    "load $(cut -d' ' -f1-3 /proc/loadavg)"
  printf '%-4s %-20s %-24s %10s %12s %12s\n' run program "first frame (poll; own)" "CPU total" "CPU steady" "peak memory"
  printf '%s\n' "${ROWS[@]}"
  echo "CPU ratio over all runs: $CPU_RATIO total, $STEADY_RATIO steady (target <= 1.5): $(verdict "$CPU_RATIO" 1.5)"
  echo "peak memory difference: $MEM_DIFF MB (target <= 40 MB): $(verdict "$MEM_DIFF" 40)"
} | tee "$E2E_DIR/figures.txt"

e2e_end
