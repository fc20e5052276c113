#!/usr/bin/env bash
# Two heads, as xscreensaver runs a hack on each: a nested Xephyr with two screens side by
# side (Xinerama), a window on each, one hack process in each window with a sound capture
# of its own. The process whose window lies on the primary (the first) head plays the game
# with its sounds; the other shows the background picture only and never opens the sound
# device.
#
#   E2E_ARCH=linux tests/e2e/run_all.sh linux_monitors
# e2e-arch: linux
source "$(dirname "$0")/hack_lib.sh"

e2e_hack_begin linux_monitors 1500x640
e2e_need "$POMU_HACK" "$E2E_HACK_TOOLS/test_window"

fdfile="$E2E_DIR/.xephyr-display"
: >"$fdfile"
(Xephyr -displayfd 3 +xinerama -screen 800x600 -screen 640x480 -nolisten tcp \
   3>"$fdfile" >"$E2E_DIR/logs/xephyr.log" 2>&1 &
 echo $! >"$E2E_DIR/.xephyr.pid")
_E2E_XEPHYR_PID=$(cat "$E2E_DIR/.xephyr.pid")
for i in $(seq 100); do
  [ -s "$fdfile" ] && break
  sleep 0.1
done
e2e_check "Xephyr with two heads starts" test -s "$fdfile" || { e2e_end; exit 1; }
export DISPLAY=":$(tr -dc 0-9 <"$fdfile")"

e2e_test_window 0 0 800 600
primary=$E2E_TEST_WINDOW
e2e_test_window 800 0 640 480
beside=$E2E_TEST_WINDOW

# Each process reads a settings folder of its own here: the primary's shows no picture (a
# black well to find its balls in), the other's shows the background pictures; both have
# sound on and the fastest fall.
e2e_hack_settings 'Sound=1' 'BallSpeed=1'
e2e_hack_capture_sound "$E2E_DIR/beside.raw"
pid_beside=$(e2e_hack_bg -window-id "$beside")
sleep 1
e2e_hack_settings 'Sound=1' 'BallSpeed=1' '[Picture]' 'NoShow=1'
e2e_hack_capture_sound "$E2E_DIR/primary.raw"
pid_primary=$(e2e_hack_bg -window-id "$primary")
sleep 6
e2e_screenshot heads.png
e2e_check "two processes run" bash -c "kill -0 $pid_primary && kill -0 $pid_beside"

e2e_geometry 800 600
e2e_check "the primary head plays: its well at the 800 x 600 geometry" e2e_well_at heads.png 0 0
balls=$(e2e_landed_balls heads.png 0 0)
e2e_check "the primary head plays: balls landed ($balls)" test "$balls" -ge 1
e2e_geometry 640 480
# The other head is one of the shipped pictures stretched over it, and nothing else.
convert "$E2E_DIR/heads.png" -crop 640x480+800+0 +repage "$E2E_DIR/beside.png"
best=1
for picture in "$POMU_BUILD"/PomuranScrData/Haikei*; do
  convert "$picture" -resize '640x480!' "$E2E_DIR/expected.png"
  error=$(compare -metric RMSE "$E2E_DIR/beside.png" "$E2E_DIR/expected.png" null: 2>&1 | sed 's/.*(\(.*\)).*/\1/')
  best=$(awk -v a="$error" -v b="$best" 'BEGIN { print (a < b ? a : b) }')
done
e2e_check "the other head shows a background picture alone (RMSE $best)" awk -v e="$best" 'BEGIN { exit !(e < 0.05) }'
bytes_primary=$(stat -c %s "$E2E_DIR/primary.raw")
bytes_beside=$(stat -c %s "$E2E_DIR/beside.raw")
e2e_log "sound captured: primary $bytes_primary bytes, the other $bytes_beside bytes"
e2e_check "the primary head's process plays sound" test "$bytes_primary" -gt 0
e2e_check "the other head's process plays none" test "$bytes_beside" = 0

kill -TERM "$pid_primary" "$pid_beside"
e2e_check "SIGTERM ends the playing process" e2e_wait_exit "$pid_primary" 5
e2e_check "SIGTERM ends the picture's process" e2e_wait_exit "$pid_beside" 5
e2e_end
