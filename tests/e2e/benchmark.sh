#!/usr/bin/env bash
# Benchmark (prints figures; it is not a timed test): the screen saver with the fastest fall
# (BallSpeed 1) and a background picture, beside the least a full-screen program that animates
# at the same pace can do (bench_floor.exe: one 50 x 50 square repainted every 150 ms; it
# opens no sound device). Each program runs alone for BENCH_SECONDS (default 30) under Wine
# on Xvfb, in these cases:
#
#   1920x1080  floor; screen saver without a sound device (silent); screen saver with a
#              working sound device (an ALSA file sink, as the sound capture test uses) and
#              "Sound" off; the same with "Sound" on. The floor run is shared by the three.
#   3840x2160  with LogPixels 192 in the prefix: floor and screen saver (silent).
#
#   first frame  time from starting the program to the first sample of the screen in which
#                at least 90% of it differs from the screen before the start; at 1920x1080
#                the screen saver's well wall must be drawn as well. screen_watch (a native
#                X11 program of the native build) samples a grid of pixels every 10 ms or
#                so; the figure is late by up to one poll (printed as "poll"). bench_floor
#                also writes the time of its first WM_PAINT, printed as "own".
#   CPU          user + system time of the program's Wine process over the whole run and from
#                the first frame on (steady state), from /proc/PID/stat: the counts of the
#                whole thread group, every thread included (Wine's sound mixer and timer
#                threads as well as the program's own), ended threads too. The busiest
#                threads still alive at the end of the last run of each case are listed
#                beside the table (a sound device released between effects has no threads
#                left to list; its ended threads are in the total).
#   peak memory  VmHWM of that process (/proc/PID/status).
#
# BENCH_RUNS (default 4) repeats the cases, alternating, and sums the figures: single runs
# spread too widely with the game played and the machine's other work to be read alone (the
# floor program itself has used 0.26 s in one 30 s round and 0.46 s in the next), and two
# rounds still put a ratio on either side of its target from one run to the next. The
# defaults take 14 to 19 minutes on a two-core machine (each 30 s run costs some 35 s with
# the start and the shut-down), so the script names its own time limit for run_all.sh:
# e2e-timeout: 2700
# Targets (screen saver / floor at the same size): at
# 1920x1080 silent, CPU <= 1.2 x and peak memory <= 15 MB above; "Sound" off with a device,
# CPU <= 1.3 x; "Sound" on, CPU <= 2 x; at 3840x2160@192, CPU <= 1.3 x and peak memory
# <= 50 MB above; first frame no later than the floor's at each size. A missed target is
# printed, not failed; the script fails only when it could not measure. The figures are
# written to build/e2e/benchmark/figures.txt as well.
#
#   tests/e2e/benchmark.sh     (POMU_WIN64_BUILD names the x86_64 build, POMU_SCREEN_WATCH the
#                              watcher: build/native/screen_watch unless given)
source "$(dirname "$0")/lib.sh"

SECONDS_EACH=${BENCH_SECONDS:-30}
W=1920
H=1080
CLK_TCK=$(getconf CLK_TCK)
FLOOR="$E2E_PROGRAMS/bench_floor.exe"

e2e_begin benchmark ${W}x${H}
WATCH=${POMU_SCREEN_WATCH:-$E2E_REPO/build/native/screen_watch}
e2e_need "$POMU_SCR" "$(dirname "$POMU_SCR")/PomuranScrData/Haikei.bmp" "$FLOOR" "$E2E_PROGRAMS/wininfo.exe" "$WATCH"
e2e_geometry $W $H

mkdir -p "$E2E_USERDATA"
# settings <Sound value>
settings() { printf '[Settei]\r\nSound=%s\r\nBallSpeed=1\r\n' "$1" >"$E2E_USERDATA/Settei.ini"; }
settings 1

# e2e_begin keeps one Wine session (wineserver, desktop, services) up for the whole run, so
# neither program pays for starting it. Wine still closes its desktop (explorer.exe) about a
# second after the last program on it ends, and the next program then waits some 200 ms,
# varying widely, for a new one; on Windows the desktop is always there. An idle program
# that waits for a window that never comes keeps it open (it looks once every 100 ms).
keep_desktop() {
  e2e_wine_bg "$E2E_PROGRAMS/wininfo.exe" wait --title "benchmark: no such window" --timeout 7200 >/dev/null
}
keep_desktop
xdotool mousemove $((W - 1)) $((H - 1))

now_ms() { date +%s%3N; }

# utime + stime in clock ticks; the name field may hold blanks, so cut after its ')'.
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
# The busiest threads of a process: "name ticks" for the four with the most CPU.
busiest_threads() {
  local task
  for task in /proc/"$1"/task/*; do
    printf '%s %s\n' "$(tr ' ' _ <"$task/comm")" "$(sed 's/.*) //' "$task/stat" | awk '{print $12 + $13}')"
  done 2>/dev/null | LC_ALL=C sort -k2 -n -r | head -n 4 |
    LC_ALL=C awk '{printf "%s%s %s", (NR > 1 ? ", " : ""), $1, $2}'
}
peak_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }
seconds_of_ticks() { awk -v t="$1" -v hz="$CLK_TCK" 'BEGIN {printf "%.2f", t / hz}'; }

# measure <label> <needs-well 0|1> <program> [args...]: sets FIG_FIRST, FIG_POLL, FIG_CPU,
# FIG_CPU_STEADY, FIG_PEAK_MB, FIG_T0 (start, ms since 1970) and MEASURED_PID.
measure() {
  local label=$1 needs_well=$2
  shift 2
  local ready="$E2E_DIR/.watch-ready" watched="$E2E_DIR/.watch-$label.txt" watch_pid grey=()
  # The well wall: two pixels of its left side, low and half-way up.
  [ "$needs_well" = 1 ] &&
    grey=(--grey "$((E2E_FRAME_LEFT + 7)),$((H - 60))" --grey "$((E2E_FRAME_LEFT + 7)),$((H / 2))")
  rm -f "$ready" "$watched" "$E2E_DIR/$label-first.ppm"
  "$WATCH" --ready "$ready" --interval-ms 10 --timeout-ms 30000 --shot "$E2E_DIR/$label-first.ppm" "${grey[@]}" \
    >"$watched" 2>"$watched.err" &
  watch_pid=$!
  # The watcher samples the screen as it is before the program starts.
  until [ -e "$ready" ]; do
    if ! kill -0 $watch_pid 2>/dev/null; then
      e2e_fail "$label: screen_watch samples the screen" "$(cat "$watched.err")"
      return 1
    fi
    sleep 0.01
  done
  local t0 pid first="" poll_ms=0 at
  t0=$(now_ms)
  pid=$(e2e_wine_bg "$@")
  MEASURED_PID=$pid
  local name cmdline i
  name=$(basename "$1")
  # Between the execs of the start (wrapper, setarch, Wine's loader re-running itself) the
  # command line reads empty for a moment, so it is read until it names the program.
  for i in $(seq 50); do
    cmdline=$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)
    [[ $cmdline == *"$name"* ]] && break
    e2e_running "$pid" || break
    sleep 0.01
  done
  if [[ $cmdline != *"$name"* ]]; then
    e2e_fail "$label: PID $pid runs $name" "$(printf 'command line: %s\n' "$cmdline"; e2e_bg_status "$pid")"
    kill $watch_pid 2>/dev/null
    return 1
  fi
  if wait $watch_pid && read -r _ at _ poll_ms <"$watched"; then first=$((at - t0)); fi
  if [ -z "$first" ]; then
    e2e_fail "$label: the first frame appears within 30 s" "$(cat "$watched.err")"
    return 1
  fi
  local ticks_at_first
  ticks_at_first=$(cpu_ticks "$pid")

  local wait_ms=$((t0 + SECONDS_EACH * 1000 - $(now_ms)))
  [ $wait_ms -gt 0 ] && sleep "$(awk -v m=$wait_ms 'BEGIN {printf "%.3f", m / 1000}')"
  if ! e2e_running "$pid"; then
    e2e_fail "$label: still runs after $SECONDS_EACH s"
    return 1
  fi
  local ticks peak
  ticks=$(cpu_ticks "$pid")
  peak=$(peak_kb "$pid")
  FIG_THREADS=$(busiest_threads "$pid")
  # The last picture of each case is kept for a person to look at (a 4K PNG takes seconds).
  [ "${run:-1}" = "$RUNS" ] && e2e_screenshot "$label-end.png"
  FIG_FIRST=$(awk -v m=$first 'BEGIN {printf "%.2f", m / 1000}')
  FIG_POLL=$(awk -v m=$poll_ms 'BEGIN {printf "%.2f", m / 1000}')
  FIG_CPU=$(seconds_of_ticks "$ticks")
  FIG_CPU_STEADY=$(seconds_of_ticks $((ticks - ticks_at_first)))
  FIG_PEAK_MB=$(awk -v k="$peak" 'BEGIN {printf "%.1f", k / 1024}')
  FIG_T0=$t0
  e2e_pass "$label: measured"
}

# ---------------------------------------------------------------- runs
# The figures of one run vary with the game played (the clock seeds it) and with the
# machine's other work; BENCH_RUNS > 1 alternates the programs and sums the figures.
RUNS=${BENCH_RUNS:-4}
sum() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a + b}'; }
max() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.1f", (a > b) ? a : b}'; }
declare -A CPU STEADY PEAK FIRST THREADS
ROWS=()
# A run that could not be measured is failed and left out; the other figures still print.
FAILED=()
CASES_1080=(floor silent sound-off sound-on)
CASES_4K=(floor-4k silent-4k)
for c in "${CASES_1080[@]}" "${CASES_4K[@]}"; do CPU[$c]=0 STEADY[$c]=0 PEAK[$c]=0 FIRST[$c]=0; done

# sound_device on|off: Wine's ALSA output goes into a file (a working device) or nowhere.
sound_device() {
  if [ "$1" = on ]; then
    rm -f "$E2E_DIR"/capture.raw*
    e2e_capture_sound "$E2E_DIR/capture.raw"
  else
    rm -f "$HOME/.asoundrc" "$E2E_DIR"/capture.raw*
  fi
}

# run_case <case> <size label>: one measured run; adds its figures to the case's sums.
run_case() {
  local c=$1 size=$2 program label
  case "$c" in
    floor*)
      sound_device off
      rm -f "$E2E_DIR/floor-paint.txt"
      measure "$c" 0 "$FLOOR" --seconds $((SECONDS_EACH + 30)) \
        --first-paint "$(e2e_winpath "$E2E_DIR/floor-paint.txt")" || { e2e_kill "$MEASURED_PID"; return 1; }
      local own="-"
      if [ -s "$E2E_DIR/floor-paint.txt" ]; then
        own=$(awk -v p="$(cat "$E2E_DIR/floor-paint.txt")" -v t="$FIG_T0" 'BEGIN {printf "%.2f", (p - t) / 1000}')
      fi
      e2e_kill "$MEASURED_PID"
      label="bench_floor.exe" FIG_POLL="$FIG_POLL; $own"
      ;;
    *)
      case "$c" in
        silent*) sound_device off; settings 1 ;;
        sound-off) sound_device on; settings 0 ;;
        sound-on) sound_device on; settings 1 ;;
      esac
      # The well wall is looked for at the size the geometry helpers know (1920x1080).
      measure "$c" "$([ "$size" = 1920x1080 ] && echo 1 || echo 0)" "$POMU_SCR" /s || { e2e_kill "$MEASURED_PID"; return 1; }
      E2E_SCREEN_PID=$MEASURED_PID
      e2e_screen_stop >/dev/null
      label="screen saver ($c)"
      ;;
  esac
  ROWS+=("$(printf '%-4s %-10s %-26s %-24s %9ss %11ss %9s MB' "$run" "$size" "$label" "$FIG_FIRST s ($FIG_POLL)" \
    "$FIG_CPU" "$FIG_CPU_STEADY" "$FIG_PEAK_MB")")
  CPU[$c]=$(sum "${CPU[$c]}" "$FIG_CPU") STEADY[$c]=$(sum "${STEADY[$c]}" "$FIG_CPU_STEADY")
  PEAK[$c]=$(max "${PEAK[$c]}" "$FIG_PEAK_MB") FIRST[$c]=$(sum "${FIRST[$c]}" "$FIG_FIRST")
  THREADS[$c]=$FIG_THREADS
  sleep 1
}

# 1920x1080, DPI 96.
W=1920 H=1080
for run in $(seq "$RUNS"); do
  for c in "${CASES_1080[@]}"; do run_case "$c" ${W}x${H} || FAILED+=("$c (run $run)"); done
done

# 3840x2160 with LogPixels 192: the DPI is read by Wine at its start, so the session is
# restarted with the new display.
"$E2E_WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1
W=3840 H=2160
e2e_display ${W}x${H}x24 || { e2e_fail "virtual display ${W}x${H} starts"; CASES_4K=(); }
e2e_geometry $W $H
keep_desktop
xdotool mousemove $((W - 1)) $((H - 1))
for run in $(seq "$RUNS"); do
  for c in "${CASES_4K[@]}"; do run_case "$c" ${W}x${H}@192 || FAILED+=("$c (run $run)"); done
done

# ---------------------------------------------------------------- figures
verdict() { awk -v v="$1" -v limit="$2" 'BEGIN {print (v <= limit) ? "met" : "MISSED"}'; }
ratio() { awk -v s="$1" -v f="$2" 'BEGIN {printf "%.2f", (f > 0) ? s / f : 999}'; }
above() { awk -v s="$1" -v f="$2" 'BEGIN {printf "%.1f", s - f}'; }
mean() { awk -v s="$1" -v n="$RUNS" 'BEGIN {printf "%.2f", s / n}'; }
# cpu_line <case> <floor case> <target>
cpu_line() {
  local r s
  r=$(ratio "${CPU[$1]}" "${CPU[$2]}") s=$(ratio "${STEADY[$1]}" "${STEADY[$2]}")
  printf '  %-10s CPU %7ss = %5s x floor (steady %5s x), target <= %s: %s\n' "$1" "${CPU[$1]}" "$r" "$s" "$3" \
    "$(verdict "$r" "$3")"
}
first_line() {
  printf '  %-10s first frame %ss on average, floor %ss: %s\n' "$1" "$(mean "${FIRST[$1]}")" "$(mean "${FIRST[$2]}")" \
    "$(verdict "${FIRST[$1]}" "${FIRST[$2]}")"
}
{
  echo "benchmark: BallSpeed 1, ${SECONDS_EACH} s per program and run, $RUNS run(s), $(nproc) cores," \
    "load $(cut -d' ' -f1-3 /proc/loadavg)"
  printf '%-4s %-10s %-26s %-24s %10s %12s %12s\n' run size program "first frame (poll; own)" "CPU total" "CPU steady" \
    "peak memory"
  printf '%s\n' "${ROWS[@]}"
  echo "1920x1080 (floor CPU ${CPU[floor]}s over all runs, peak ${PEAK[floor]} MB):"
  cpu_line silent floor 1.2
  cpu_line sound-off floor 1.3
  cpu_line sound-on floor 2
  printf '  %-10s peak memory %s MB above the floor, target <= 15 MB: %s\n' silent \
    "$(above "${PEAK[silent]}" "${PEAK[floor]}")" "$(verdict "$(above "${PEAK[silent]}" "${PEAK[floor]}")" 15)"
  first_line silent floor
  echo "3840x2160, LogPixels 192 (floor CPU ${CPU[floor-4k]}s over all runs, peak ${PEAK[floor-4k]} MB):"
  cpu_line silent-4k floor-4k 1.3
  printf '  %-10s peak memory %s MB above the floor, target <= 50 MB: %s\n' silent-4k \
    "$(above "${PEAK[silent-4k]}" "${PEAK[floor-4k]}")" "$(verdict "$(above "${PEAK[silent-4k]}" "${PEAK[floor-4k]}")" 50)"
  first_line silent-4k floor-4k
  echo "busiest threads in the last run (clock ticks of $CLK_TCK a second):"
  for c in "${CASES_1080[@]}" "${CASES_4K[@]}"; do printf '  %-10s %s\n' "$c" "${THREADS[$c]}"; done
  [ ${#FAILED[@]} = 0 ] || echo "not measured (left out of the sums): ${FAILED[*]}"
} | tee "$E2E_DIR/figures.txt"

e2e_end
