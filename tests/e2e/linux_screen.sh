#!/usr/bin/env bash
# The Linux hack on a virtual X display:
#   - "-root" at 1024 x 768 draws the well at the screen's geometry (the stone frame where
#     lib.sh's e2e_geometry puts it) and balls land in its bottom row (BallSpeed 1; no
#     background picture, so the well's inside is black and a ball shows against it);
#   - SIGTERM ends it within a second, with exit code 0;
#   - without shared memory (POMURAN_NO_SHM=1, as for a server on another machine) it draws
#     the same through plain XPutImage;
#   - "-window-id" of a small window plays in that window only: the well at the window's
#     geometry inside it, nothing drawn outside it;
#   - with no argument it covers the screen with a window of its own, which a key or a mouse
#     movement ends;
#   - the play rests while its window is unmapped: no CPU (at most 2 ticks in 3 s), and it
#     draws again when the window is mapped; a window that grows gets a new play at its size;
#   - with "Xft.dpi: 192" in the X resources the well's cells are 100 pixels (the frame at
#     the 200 % geometry, balls 100 pixels apart);
#   - a window id that names no window, or an unknown argument, ends it at once with a
#     message and a non-zero exit code.
#
#   E2E_ARCH=linux tests/e2e/run_all.sh linux_screen
# e2e-arch: linux
source "$(dirname "$0")/hack_lib.sh"

e2e_hack_begin linux_screen 1024x768
e2e_need "$POMU_HACK" "$E2E_HACK_TOOLS/test_window"
e2e_hack_settings 'BallSpeed=1' 'Sound=0' '[Picture]' 'NoShow=1'

# True when the shot shows no stone where the well's frame would be.
no_well_at_root() { ! e2e_well_at "$1" 0 0 >/dev/null; }

# --- -root at 1024 x 768
e2e_geometry 1024 768
pid=$(e2e_hack_bg -root)
sleep 6
e2e_screenshot root.png
e2e_check "-root: the well at the 1024 x 768 geometry" e2e_well_at root.png 0 0
balls=$(e2e_landed_balls root.png 0 0)
e2e_check "-root: balls landed in the bottom row ($balls)" test "$balls" -ge 1
start=$(date +%s%N)
kill -TERM "$pid"
e2e_wait_exit "$pid" 5
rc=$?
ms=$((($(date +%s%N) - start) / 1000000))
e2e_log "SIGTERM ended the hack in $ms ms"
e2e_check "SIGTERM ends it cleanly (exit code $rc)" test "$rc" = 0
e2e_check "SIGTERM ends it within a second ($ms ms)" test "$ms" -lt 1000

# --- the same without shared memory (a server on another machine): plain XPutImage. The
# root still shows the last run's picture: a window over it and gone again clears it.
e2e_test_window 0 0 1024 768 000000
kill "$E2E_TEST_WINDOW_PID"
sleep 0.5
e2e_screenshot root-cleared.png
e2e_check "the root is cleared" no_well_at_root root-cleared.png
pid=$(POMURAN_NO_SHM=1 e2e_hack_bg -root)
sleep 3
e2e_screenshot root-plain.png
e2e_check "-root with plain XPutImage: the well at the geometry" e2e_well_at root-plain.png 0 0
kill -TERM "$pid"
e2e_wait_exit "$pid" 5

# --- -window-id of a small window
# A backdrop of one colour below the window shows whatever is drawn outside it.
e2e_test_window 0 0 1024 768 204060
e2e_test_window 300 200 400 300
e2e_geometry 400 300
pid=$(e2e_hack_bg -window-id "$E2E_TEST_WINDOW")
sleep 4
e2e_screenshot window.png
e2e_check "-window-id: the well at the window's geometry" e2e_well_at window.png 300 200
e2e_check "-window-id: nothing drawn outside the window" \
  test "$(e2e_shot_pixels window.png 299 199 700 500 | sort -u)" = "#204060"
e2e_check "-window-id: the hack runs" e2e_running "$pid"

# The window unmapped: the play rests without CPU, and goes on once the window is back.
kill -USR1 "$E2E_TEST_WINDOW_PID"
sleep 1
before=$(e2e_cpu_ticks "$pid")
sleep 3
after=$(e2e_cpu_ticks "$pid")
e2e_log "CPU while unmapped: $((after - before)) ticks in 3 s"
e2e_check "unmapped: the play rests (at most 2 ticks in 3 s)" test $((after - before)) -le 2
kill -USR2 "$E2E_TEST_WINDOW_PID"
sleep 2
e2e_screenshot window-back.png
e2e_check "mapped again: the well is drawn" e2e_well_at window-back.png 300 200

# The window grows: a new play at its new size.
xdotool windowsize "$E2E_TEST_WINDOW" 600 450
sleep 3
e2e_screenshot window-resized.png
e2e_geometry 600 450
e2e_check "resized: the well at the new size's geometry" e2e_well_at window-resized.png 300 200
e2e_check "resized: the hack plays on" e2e_running "$pid"
kill -TERM "$pid"
e2e_check "-window-id: SIGTERM ends it" e2e_wait_exit "$pid" 5
kill "$E2E_TEST_WINDOW_PID"

# --- no argument: a window of its own over the screen, ended by a key or the mouse
e2e_geometry 1024 768
pid=$(e2e_hack_bg)
sleep 3
e2e_screenshot own.png
e2e_check "own window: the well at the screen's geometry" e2e_well_at own.png 0 0
xdotool key shift
e2e_wait_exit "$pid" 5
rc=$?
e2e_check "own window: a key ends it (exit code $rc)" test "$rc" = 0
pid=$(e2e_hack_bg)
sleep 3
# Over the background right of the well (the well and the bars take no mouse input).
xdotool mousemove 800 300 sleep 0.3 mousemove 820 320
e2e_wait_exit "$pid" 5
rc=$?
e2e_check "own window: a mouse movement ends it (exit code $rc)" test "$rc" = 0

# --- a window that does not exist, an unknown argument
"$POMU_HACK" -window-id 0x7fffff0 >"$E2E_DIR/logs/nowindow.out" 2>&1
rc=$?
e2e_check "a window that does not exist: exit code 1 ($rc)" test "$rc" = 1
e2e_check "... and a message" grep -q "no window" "$E2E_DIR/logs/nowindow.out"
"$POMU_HACK" -bogus >"$E2E_DIR/logs/bogus.out" 2>&1
rc=$?
e2e_check "an unknown argument: exit code 2 and the usage ($rc)" \
  bash -c "test $rc = 2 && grep -q usage '$E2E_DIR/logs/bogus.out'"

# --- 200 %: Xft.dpi 192 on a 2048 x 1536 screen
e2e_display 2048x1536
# Xvfb starts afresh, its root's properties cleared, when its last client goes: a window
# holds it while the resources are set and read.
e2e_test_window 0 0 1 1
echo 'Xft.dpi: 192' | xrdb -nocpp -merge
e2e_geometry 2048 1536 192
e2e_check "192 DPI: cells of 100 pixels" test "$E2E_CELL" = 100
pid=$(e2e_hack_bg -root)
sleep 8
e2e_screenshot root-192.png
e2e_check "192 DPI: the well at the 200 % geometry" e2e_well_at root-192.png 0 0
balls=$(e2e_landed_balls root-192.png 0 0)
e2e_check "192 DPI: balls landed 100 pixels apart ($balls)" test "$balls" -ge 1
kill -TERM "$pid"
e2e_wait_exit "$pid" 5

e2e_end
