# End-to-end test library of the Linux program (build/linux/pomuran-saver, preset linux):
# the hack runs natively on a virtual X display, no Wine. It builds on lib.sh (checks,
# displays, screenshots, the screen's geometry) and adds:
#
#   #!/usr/bin/env bash
#   # e2e-arch: linux
#   source "$(dirname "$0")/hack_lib.sh"
#   e2e_hack_begin my_test 1024x768     # fresh build/e2e-linux/my_test/, HOME, Xvfb
#   e2e_hack_settings 'BallSpeed=1'     # Settei.ini of the [Settei] lines given
#   pid=$(e2e_hack_bg -root)
#   ...
#   e2e_end
#
#   e2e_hack_begin <name> [WxH]   the session: E2E_DIR, HOME=$E2E_DIR/home with
#                                 XDG_CONFIG_HOME=$HOME/.config, so the user's files are in
#                                 E2E_USERDATA=$XDG_CONFIG_HOME/pomuran-saver; a display of
#                                 the size (lib.sh's e2e_display); no sound device (SDL's
#                                 dummy driver) unless e2e_hack_capture_sound is called
#   e2e_hack_settings <line...>   writes Settei.ini in Shift-JIS with CR LF, as the Windows
#                                 dialog does: "[Settei]" then the lines given (a line
#                                 "[Section]" starts another section)
#   e2e_hack_bg [args...]         starts the hack in the background and prints its PID
#                                 (output in logs/bg-<PID>.out/.err; exit code for
#                                 e2e_wait_exit, e2e_bg_status)
#   e2e_hack_capture_sound <file> from now on the hack's sound goes into the file, raw
#                                 stereo 32-bit float samples at 44.1 kHz (SDL's disk driver
#                                 writing into a pipe that one reader appends to the file, so
#                                 each opening of the device adds to it)
#   e2e_test_window X Y W H [RRGGBB]  maps a window there, of that colour: E2E_TEST_WINDOW is its id (for
#                                 -window-id), E2E_TEST_WINDOW_PID its helper's PID (SIGUSR1
#                                 unmaps the window, SIGUSR2 maps it again). Call it directly,
#                                 not in $(...)
#   e2e_cpu_ticks <pid>           user + system clock ticks the process has used
#   e2e_well_at <shot> <dx> <dy>  true when the well of the geometry e2e_geometry set lies at
#                                 (dx, dy) + its place in the screenshot, in a screen without
#                                 background picture (NoShow=1: the well's inside is black)
#   e2e_landed_balls <shot> <dx> <dy>  prints how many of the bottom row's cells hold a ball
E2E_ARCH=linux
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
POMU_HACK=${POMU_HACK:-$POMU_BUILD/pomuran-saver}
E2E_HACK_TOOLS=${E2E_HACK_TOOLS:-$POMU_BUILD}
export POMU_HACK

_E2E_HACK_READERS=()
_e2e_hack_cleanup() {
  local status=$? pid
  for pid in "${_E2E_HACK_READERS[@]}" ${E2E_TEST_WINDOW_PIDS:-}; do
    kill "$pid" >/dev/null 2>&1 || true
  done
  _e2e_stop_display
  return $status
}

e2e_hack_begin() {
  e2e_begin "$1" --no-wine
  trap _e2e_hack_cleanup EXIT
  export HOME="$E2E_DIR/home"
  export XDG_CONFIG_HOME="$HOME/.config"
  E2E_USERDATA="$XDG_CONFIG_HOME/pomuran-saver"
  export E2E_USERDATA
  mkdir -p "$E2E_USERDATA"
  # No sound device unless a test captures it: the run is silent, as on a machine without one.
  export SDL_AUDIODRIVER=dummy
  unset XSCREENSAVER_WINDOW
  e2e_display "${2:-1024x768}" || { e2e_fail "virtual display starts"; exit 1; }
}

e2e_hack_settings() {
  { echo '[Settei]'; printf '%s\n' "$@"; } | sed 's/$/\r/' | iconv -f UTF-8 -t CP932 >"$E2E_USERDATA/Settei.ini"
}

e2e_hack_bg() {
  local base
  base=$(mktemp "$E2E_DIR/logs/bg.XXXXXX")
  (
    "$POMU_HACK" "$@" >"$base.out" 2>"$base.err" </dev/null &
    p=$!
    echo "$p" >"$base.pid"
    ln -sf "$base.out" "$E2E_DIR/logs/bg-$p.out"
    ln -sf "$base.err" "$E2E_DIR/logs/bg-$p.err"
    wait "$p"
    echo $? >"$E2E_DIR/logs/rc.$p"
  ) >/dev/null 2>&1 &
  local i
  for i in $(seq 100); do
    [ -s "$base.pid" ] && break
    sleep 0.02
  done
  cat "$base.pid"
}

e2e_hack_capture_sound() {
  local file=$1 pipe
  pipe="$E2E_DIR/.sound-pipe.$RANDOM"
  mkfifo "$pipe"
  : >"$file"
  # The reader holds the pipe open for writing as well (read-write), so it sees no end when
  # a device closes and every later opening appends to the same file; the clean-up ends it.
  (exec cat 0<>"$pipe" >>"$file" 2>/dev/null) &
  _E2E_HACK_READERS+=($!)
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$pipe"
}

E2E_TEST_WINDOW=""
E2E_TEST_WINDOW_PID=""
E2E_TEST_WINDOW_PIDS=""
e2e_test_window() {
  local out
  out=$(mktemp "$E2E_DIR/logs/window.XXXXXX")
  "$E2E_HACK_TOOLS/test_window" "$@" >"$out" 2>&1 &
  E2E_TEST_WINDOW_PID=$!
  E2E_TEST_WINDOW_PIDS="$E2E_TEST_WINDOW_PIDS $E2E_TEST_WINDOW_PID"
  local i
  for i in $(seq 100); do
    [ -s "$out" ] && break
    sleep 0.02
  done
  E2E_TEST_WINDOW=$(cat "$out")
}

e2e_cpu_ticks() {
  awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0
}

# The stone frame: its side columns are grey from its top to its bottom (most of ten
# pixels down each side: the joints between the stones are dark); the well's inside is
# black (no background). $1 screenshot, $2 x offset, $3 y offset of the screen.
_e2e_frame_stones() {
  local shot=$1 dx=$2 dy=$3 side=$(((E2E_FRAME_WIDTH - E2E_WELL_WIDTH) / 2))
  local left=$((dx + E2E_FRAME_LEFT + side / 2)) right=$((dx + E2E_WELL_LEFT + E2E_WELL_WIDTH + side / 2))
  local c i args=() stone=0
  for i in 0 1 2 3 4 5 6 7 8 9; do
    args+=($left $((dy + E2E_FRAME_TOP + 3 + i * (E2E_FRAME_HEIGHT - 6) / 9)))
    args+=($right $((dy + E2E_FRAME_TOP + 3 + i * (E2E_FRAME_HEIGHT - 6) / 9)))
  done
  for c in $(e2e_shot_pixels "$shot" "${args[@]}"); do
    e2e_is_grey "$c" 60 && stone=$((stone + 1))
  done
  echo $stone
}

e2e_well_at() {
  local shot=$1 dx=$2 dy=$3
  local inside=$((dx + E2E_WELL_LEFT + 2)) outside=$((dx + E2E_FRAME_LEFT - 3))
  local c stone
  stone=$(_e2e_frame_stones "$shot" "$dx" "$dy")
  [ "$stone" -ge 14 ] || { echo "only $stone of 20 frame pixels are stone"; return 1; }
  c=$(e2e_shot_pixels "$shot" $inside $((dy + E2E_WELL_TOP + 2)))
  [ "$c" = "#000000" ] || { echo "inside of the well is $c"; return 1; }
  c=$(e2e_shot_pixels "$shot" $outside $((dy + E2E_FRAME_TOP + 2)))
  [ "$c" = "#000000" ] || { echo "left of the frame is $c"; return 1; }
}

# Balls in the bottom row: cells whose centre is coloured (not black, not grey stone).
# Prints their number.
e2e_landed_balls() {
  local shot=$1 dx=$2 dy=$3 y i args=() c count=0
  y=$((dy + E2E_WELL_TOP + E2E_WELL_HEIGHT - E2E_CELL / 4))
  for i in 0 1 2 3; do args+=($((dx + E2E_WELL_LEFT + E2E_CELL * i + E2E_CELL / 2)) $y); done
  for c in $(e2e_shot_pixels "$shot" "${args[@]}"); do
    [ "$c" != "#000000" ] && ! e2e_is_grey "$c" 30 && count=$((count + 1))
  done
  echo $count
}
