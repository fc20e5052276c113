#!/usr/bin/env bash
# Benchmark of the Linux hack (prints figures; it is not a timed test). At 1920 x 1080 on the
# root window of an Xvfb, each program runs alone for BENCH_SECONDS (default 30):
#
#   floor   tests/e2e/linux/floor_hack.c: one XPutImage of a 50 x 50 square every 150 ms,
#           the least a hack that animates at the game's pace can do;
#   silent  the hack with BallSpeed 1 and "Sound" 0 (the shipped background pictures);
#   sound   the same with "Sound" 1 and a working device (SDL's disk driver into /dev/null,
#           which plays in real time as a sound card does).
#
#   CPU          user + system time of the program (every thread) and of the X server over
#                the run, from /proc/PID/stat; the hack is measured against the floor by the
#                two together, since what a hack saves by drawing more at once the server
#                pays for. "steady" is the same from 2 s after the start to the end: the
#                hack's start (decoding the background, finding its fonts) is some 40 ms of
#                a run whose play costs a few tens of milliseconds more.
#   peak memory  VmHWM of the program (/proc/PID/status).
#   first frame  from the start to the first sample of the screen in which 90 % of it has
#                changed and the well's wall is drawn (screen_watch samples every 10 ms; the
#                figure is late by up to one poll).
#
# BENCH_RUNS (default 4) repeats the three, alternating, and sums the figures. Targets (hack
# and server / floor and server): silent CPU <= 1.3 x, sound CPU <= 2 x, peak memory <= 15 MB
# above the floor's, first frame <= 0.3 s. A missed target is printed, not failed; the script
# fails only when it could not measure. The figures go to build/e2e-linux/linux_benchmark/
# figures.txt as well.
#
#   E2E_ARCH=linux tests/e2e/run_all.sh linux_benchmark
# e2e-arch: linux
# e2e-timeout: 1200
source "$(dirname "$0")/hack_lib.sh"

SECONDS_EACH=${BENCH_SECONDS:-30}
RUNS=${BENCH_RUNS:-4}
W=1920
H=1080
CLK_TCK=$(getconf CLK_TCK)
FLOOR="$E2E_HACK_TOOLS/floor_hack"
WATCH="$E2E_HACK_TOOLS/screen_watch"

e2e_hack_begin linux_benchmark ${W}x${H}
e2e_need "$POMU_HACK" "$FLOOR" "$WATCH"
e2e_geometry $W $H
XSERVER=$_E2E_XVFB_PID
xdotool mousemove $((W - 1)) $((H - 1))

now_ms() { date +%s%3N; }
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
peak_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }
seconds_of() { awk -v t="$1" -v n="$2" -v hz="$CLK_TCK" 'BEGIN {printf "%.2f", t / hz / n}'; }

# measure <case> <program> [args...]: adds the run's figures to the case's sums
# (TICKS_<case>, SERVER_<case>, PEAK_<case> the largest, FIRST_<case> the sum).
measure() {
  local name=$1
  shift
  local ready="$E2E_DIR/.watch-ready" watched="$E2E_DIR/.watch-$name.txt" watch_pid="" first=""
  if [ "$name" != floor ]; then
    rm -f "$ready" "$watched"
    "$WATCH" --ready "$ready" --interval-ms 10 --timeout-ms 20000 \
      --grey "$((E2E_FRAME_LEFT + 7)),$((H - 60))" --grey "$((E2E_FRAME_LEFT + 7)),$((H / 2))" \
      >"$watched" 2>"$watched.err" &
    watch_pid=$!
    until [ -e "$ready" ]; do
      kill -0 $watch_pid 2>/dev/null || { e2e_fail "$name: screen_watch samples the screen" "$(cat "$watched.err")"; return 1; }
      sleep 0.01
    done
  fi
  local server0 t0 pid at poll
  server0=$(cpu_ticks "$XSERVER")
  t0=$(now_ms)
  if [ "$name" = floor ]; then
    "$FLOOR" -root &
    pid=$!
  else
    pid=$(e2e_hack_bg -root)
  fi
  if [ -n "$watch_pid" ]; then
    if wait $watch_pid && read -r _ at _ poll <"$watched"; then first=$((at - t0)); fi
    [ -n "$first" ] || { e2e_fail "$name: the first frame appears" "$(cat "$watched.err")"; kill "$pid"; return 1; }
    eval "FIRST_$name=\$((\${FIRST_$name:-0} + first))"
  fi
  local settle_ms=$((t0 + 2000 - $(now_ms))) ticks2 server2
  [ $settle_ms -gt 0 ] && sleep "$(awk -v m=$settle_ms 'BEGIN {printf "%.3f", m / 1000}')"
  ticks2=$(cpu_ticks "$pid")
  server2=$(cpu_ticks "$XSERVER")
  local wait_ms=$((t0 + SECONDS_EACH * 1000 - $(now_ms)))
  [ $wait_ms -gt 0 ] && sleep "$(awk -v m=$wait_ms 'BEGIN {printf "%.3f", m / 1000}')"
  e2e_running "$pid" || { e2e_fail "$name: still runs after $SECONDS_EACH s"; return 1; }
  local ticks server peak
  ticks=$(cpu_ticks "$pid")
  server=$(($(cpu_ticks "$XSERVER") - server0))
  peak=$(peak_kb "$pid")
  kill -TERM "$pid"
  e2e_wait_exit "$pid" 5 >/dev/null || e2e_kill "$pid"
  eval "TICKS_$name=\$((\${TICKS_$name:-0} + ticks))"
  eval "SERVER_$name=\$((\${SERVER_$name:-0} + server))"
  eval "STEADY_$name=\$((\${STEADY_$name:-0} + ticks - ticks2 + server0 + server - server2))"
  eval "[ \"$peak\" -gt \"\${PEAK_$name:-0}\" ] && PEAK_$name=$peak"
  e2e_log "$name: program $ticks ticks, X server $server ticks, peak $((peak / 1024)) MB${first:+, first frame $first ms}"
  # The root keeps the last picture; the next run starts from black.
  xdotool mousemove $((W - 1)) $((H - 1))
  return 0
}

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
for round in $(seq "$RUNS"); do
  e2e_log "round $round of $RUNS"
  measure floor || break
  e2e_hack_settings 'Sound=0' 'BallSpeed=1'
  measure silent || break
  e2e_hack_settings 'Sound=1' 'BallSpeed=1'
  measure sound || break
done
[ "$E2E_FAILED" = 0 ] || { e2e_end; exit 1; }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) b = 1; printf "%.2f", a / b }'; }
verdict() { awk -v v="$1" -v limit="$2" 'BEGIN { print (v <= limit ? "met" : "MISSED") }'; }
floor_all=$((TICKS_floor + SERVER_floor))
{
  echo "Linux hack at ${W}x${H} on the root window, $RUNS round(s) of $SECONDS_EACH s (CPU s per round)"
  printf '%-8s %9s %9s %9s %7s %9s %7s %9s %12s\n' case program X-server together ratio steady ratio peak-MB first-frame
  for name in floor silent sound; do
    t=$(eval echo "\$TICKS_$name"); s=$(eval echo "\$SERVER_$name"); p=$(eval echo "\$PEAK_$name")
    st=$(eval echo "\$STEADY_$name"); f=$(eval echo "\${FIRST_$name:-}")
    printf '%-8s %9s %9s %9s %7s %9s %7s %9s %12s\n' "$name" "$(seconds_of "$t" "$RUNS")" "$(seconds_of "$s" "$RUNS")" \
      "$(seconds_of $((t + s)) "$RUNS")" "$(ratio $((t + s)) $floor_all)" "$(seconds_of "$st" "$RUNS")" \
      "$(ratio "$st" "$STEADY_floor")" "$((p / 1024))" "${f:+$((f / RUNS)) ms}"
  done
  silent_ratio=$(ratio $((TICKS_silent + SERVER_silent)) $floor_all)
  sound_ratio=$(ratio $((TICKS_sound + SERVER_sound)) $floor_all)
  above_mb=$(((PEAK_silent - PEAK_floor) / 1024))
  first_ms=$((FIRST_silent / RUNS))
  echo "silent CPU $silent_ratio x the floor (target 1.3): $(verdict "$silent_ratio" 1.3); steady $(ratio "$STEADY_silent" "$STEADY_floor") x"
  echo "sound CPU $sound_ratio x the floor (target 2): $(verdict "$sound_ratio" 2); steady $(ratio "$STEADY_sound" "$STEADY_floor") x"
  echo "peak memory $above_mb MB above the floor (target 15): $(verdict "$above_mb" 15)"
  echo "first frame $first_ms ms (target 300): $(verdict "$first_ms" 300)"
} | tee "$E2E_DIR/figures.txt"
e2e_pass "the figures were measured"
e2e_end
