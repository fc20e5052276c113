#!/usr/bin/env bash
# The screen on two monitors under Wine (a nested Xephyr with Xinerama): a 1280 x 1024
# primary and a 1024 x 768 monitor right of it. The game is laid out on the primary as on a
# single 1280 x 1024 screen; the second monitor is covered by a window of its own showing
# the same background picture, stretched to it; with "NoShow" that cover is see-through; a
# mouse movement on the second monitor ends the screen, as one on the primary does.
#
#   tests/e2e/screen_monitors.sh     (POMU_WIN64_BUILD names the x86_64 build)
source "$(dirname "$0")/lib.sh"

PURPLE="#800080"   # clPurple: the meaning bars

e2e_begin screen_monitors 1024x768
e2e_need "$POMU_SCR" "$E2E_PROGRAMS/wininfo.exe"
command -v Xephyr >/dev/null || { e2e_fail "Xephyr is installed (xserver-xephyr)"; e2e_end; exit 1; }
e2e_two_monitors 1280x1024 1024x768 || { e2e_fail "two monitors start"; e2e_end; exit 1; }
e2e_check "Wine's primary screen is 1280x1024" \
  grep -q "screen=1280x1024" <<<"$(e2e_wininfo metrics)"

settings() {
  mkdir -p "$E2E_USERDATA"
  printf '[Settei]\r\nImiHyoji=1\r\n[Picture]\r\nNoShow=%s\r\n' "$1" >"$E2E_USERDATA/Settei.ini"
}

W=1280
H=1024
e2e_geometry $W $H
ROW0_TOP=$((E2E_WELL_TOP + E2E_CELL * E2E_TOP_ROW))

# --- backgrounds shown: the cover shows the primary's picture --------------------------
settings 0
e2e_screen_start
e2e_check "the game's window covers the primary" test "$(e2e_field "$E2E_SCREEN_WINDOW" rect)" = "0,0,1280,1024"
cover=$(e2e_wininfo wait --class TPomuranScrCover --visible --timeout 15)
e2e_check "a cover window covers the second monitor" test "$(e2e_field "$cover" rect)" = "1280,0,2304,768"
e2e_check "only one cover window" test "$(e2e_wininfo list --class TPomuranScrCover | wc -l)" = 1
sleep 1
e2e_screenshot two.png
# The well and the first meaning bar are where a single 1280 x 1024 screen has them.
frame_pixel=$(e2e_shot_pixels two.png $((E2E_FRAME_LEFT + 7)) $((E2E_FRAME_TOP + E2E_FRAME_HEIGHT / 2)))
e2e_check "stone of the well frame at x $E2E_FRAME_LEFT ($frame_pixel)" e2e_is_grey "$frame_pixel"
e2e_check "meaning bar of row 0 beside the well" \
  test "$(e2e_colour_share two.png "300x4+$((E2E_MEANING_LEFT + 10))+$((ROW0_TOP + E2E_CELL - 5))" "$PURPLE" 3)" -ge 90
# The left part of the primary (background only) and the same part of the picture on the
# second monitor look alike once both are brought to one size.
similar=$(convert \( "$E2E_DIR/two.png" -crop 340x1024+0+0 +repage -resize '34x100!' \) \
  \( "$E2E_DIR/two.png" -crop 272x768+1280+0 +repage -resize '34x100!' \) \
  -metric RMSE -compare -format '%[distortion]' info: 2>/dev/null)
e2e_log "difference of the two background views: $similar"
e2e_check "the second monitor shows the background picture" awk -v d="$similar" 'BEGIN { exit !(d < 0.08) }'
e2e_check "the second monitor is not left black" \
  test "$(e2e_colour_share two.png 1024x768+1280+0 '#000000' 2)" -le 5

# A real mouse movement on the second monitor: the first report is only remembered, the
# next one ends the screen.
xdotool mousemove 1700 300
sleep 0.5
e2e_check "the first mouse report leaves the screen running" e2e_running "$E2E_SCREEN_PID"
xdotool mousemove 1720 320
e2e_check "a mouse movement on the second monitor ends the screen" e2e_wait_exit "$E2E_SCREEN_PID" 15
E2E_SCREEN_PID=""
e2e_check "the cover window is gone" e2e_wininfo wait --class TPomuranScrCover --gone --timeout 5

# --- no background: the cover is see-through ------------------------------------------
settings 1
e2e_screen_start
cover=$(e2e_wininfo wait --class TPomuranScrCover --visible --timeout 15)
exstyle=$(e2e_field "$cover" exstyle)
e2e_check "the see-through cover is a layered window ($exstyle)" test $((exstyle & 0x80000)) != 0
sleep 1
e2e_screenshot two-noshow.png
e2e_check "the desktop shows through the whole second monitor" \
  test "$(e2e_colour_share two-noshow.png 1024x768+1280+0 '#000000' 2)" -ge 99
e2e_check "a key ends the screen" e2e_screen_stop
e2e_end
