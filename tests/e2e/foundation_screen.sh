#!/usr/bin/env bash
# The screen mode ("/s") of the real screen saver under Wine: the full-screen window and its
# taskbar state, the hidden cursor, the well frame where the geometry puts it (at 1024x768,
# 800x600 and 1280x1024), the background picture or, with "NoShow", the desktop showing
# through, the refused SC_SCREENSAVE request, and the input that ends the screen (any key, a
# click or a second mouse position anywhere on it, the well and a ball too), and, with the
# screen see-through, clicks that end it and never reach the window below.
#
# Pixel checks of the geometry run with "NoShow" over a plain orange window (backdrop.exe),
# so every pixel that the screen does not draw is exactly that orange.
#
#   tests/e2e/foundation_screen.sh     (E2E_ARCH=win32: the i686 delivery; see lib.sh)
# e2e-arch: win64 win32
source "$(dirname "$0")/lib.sh"

SCR_EXE=$(basename "$POMU_SCR")
BACKDROP="#FF8000"
WM_SYSCOMMAND=0x0112
SC_SCREENSAVE=0xF140

e2e_begin foundation_screen 1024x768
e2e_need "$POMU_SCR" "$(dirname "$POMU_SCR")/PomuranScrData/Haikei.bmp" \
  "$E2E_PROGRAMS/wininfo.exe" "$E2E_PROGRAMS/backdrop.exe"

settings_no_show() {
  mkdir -p "$E2E_USERDATA"
  printf '[Picture]\r\nNoShow=%s\r\n' "$1" >"$E2E_USERDATA/Settei.ini"
}

screen_runs() { e2e_running "$E2E_SCREEN_PID"; }
screen_ends_within() { e2e_wait_exit "$E2E_SCREEN_PID" "$1"; }

no_taskbar_button() {
  local windows
  windows=$(e2e_wininfo list --exe "$SCR_EXE" --visible) || { echo "no visible window"; return 1; }
  echo "$windows"
  ! grep -q 'taskbar=1' <<<"$windows"
}

cursor_is() { e2e_wininfo cursor | grep -q "cursor=$1"; }

# Share of the backdrop colour in a region of a screenshot must lie in [min, max] percent.
share_between() {
  local shot=$1 region=$2 min=$3 max=$4 share
  share=$(e2e_colour_share "$shot" "$region" "$BACKDROP")
  echo "backdrop share of $region: $share%"
  [ "$share" -ge "$min" ] && [ "$share" -le "$max" ]
}

# The stone of both walls and of the frame's bottom rows is the same in two screenshots.
frames_match() {
  local a=$1 b=$2 region diff
  for region in 15x660+273+108 15x660+488+108 230x5+273+763; do
    convert "$a" -crop "$region" +repage "$E2E_DIR/.frame-a.png"
    convert "$b" -crop "$region" +repage "$E2E_DIR/.frame-b.png"
    diff=$(compare -metric AE -fuzz 3% "$E2E_DIR/.frame-a.png" "$E2E_DIR/.frame-b.png" null: 2>&1)
    echo "$region: $diff pixels differ"
    [ "${diff%%.*}" -le 20 ] || return 1
  done
}

# The well frame and the inside of the well of a W x H screen, in a NoShow screenshot over the
# backdrop: the frame is drawn exactly in its rectangle, the inside and everything around it
# shows the desktop (a falling ball may cover a little of the inside).
check_well_layout() {
  local shot=$1 w=$2 h=$3
  e2e_geometry "$w" "$h"
  local fl=$E2E_FRAME_LEFT ft=$E2E_FRAME_TOP fh=$E2E_FRAME_HEIGHT
  local wl=$E2E_WELL_LEFT wh=$E2E_WELL_HEIGHT
  local label="${w}x${h}"
  e2e_check "$label: the left wall fills x=$fl..$((fl + 14)) from y=$ft to the bottom" \
    share_between "$shot" "15x${fh}+${fl}+${ft}" 0 0
  e2e_check "$label: the right wall fills x=$((wl + 200))..$((fl + 229))" \
    share_between "$shot" "15x${fh}+$((wl + 200))+${ft}" 0 0
  e2e_check "$label: the bottom of the frame touches the bottom of the screen" \
    share_between "$shot" "200x1+${wl}+$((h - 1))" 0 0
  e2e_check "$label: the desktop shows left of the frame" \
    share_between "$shot" "1x${fh}+$((fl - 1))+${ft}" 100 100
  e2e_check "$label: the desktop shows right of the frame" \
    share_between "$shot" "1x${fh}+$((fl + 230))+${ft}" 100 100
  # (The entry row, where each ball is put, lies above the inside of the well.)
  e2e_check "$label: the desktop shows above the walls" \
    share_between "$shot" "15x${ft}+${fl}+0" 100 100
  e2e_check "$label: the desktop shows above the right wall" \
    share_between "$shot" "15x${ft}+$((wl + 200))+0" 100 100
  e2e_check "$label: the inside of the well (x=$wl.., y=$ft..$((ft + wh - 1))) shows the desktop" \
    share_between "$shot" "200x${wh}+${wl}+${ft}" 90 100
}

# ---------------------------------------------------------------- 1024 x 768, picture
xdotool mousemove 900 200   # over the background, away from the well and the bars
e2e_screen_start /s
e2e_check "/s shows the screen window" test -n "$E2E_SCREEN_WINDOW"
e2e_log "$E2E_SCREEN_WINDOW"
e2e_check "the screen window covers the screen at (0, 0), 1024x768" \
  test "$(e2e_field "$E2E_SCREEN_WINDOW" rect)" = "0,0,1024,768"
e2e_check "the screen has no taskbar button" no_taskbar_button
e2e_check "the cursor is hidden while the screen runs" cursor_is hidden
sleep 2
e2e_screenshot screen-1024x768-picture.png
e2e_check "the screen keeps running without input" screen_runs
# The background picture shows inside the well: neither the frame picture's black inside nor
# the form's blue colour.
e2e_check "the inside of the well is not black" \
  test "$(e2e_colour_share screen-1024x768-picture.png 200x650+288+108 '#000000' 8)" -le 5
e2e_check "no part of the screen shows the form's blue" \
  test "$(e2e_colour_share screen-1024x768-picture.png 1024x768+0+0 '#0000FF' 4)" -le 1

result=$(e2e_wininfo send --class TPomuranScrForm $WM_SYSCOMMAND $SC_SCREENSAVE 0)
e2e_check "SC_SCREENSAVE is answered with 1 ($result)" test "$result" = "result=1"
sleep 1
e2e_check "SC_SCREENSAVE does not end the screen" screen_runs

# Wine sends no mouse report when the window appears, so the first movement is the first
# report: it only records the position; one pixel away from it ends the screen.
xdotool mousemove 901 200
sleep 1
e2e_check "the first mouse report does not end the screen" screen_runs
xdotool mousemove 902 200
e2e_check "a second mouse position one pixel away ends the screen (exit 0)" screen_ends_within 10
e2e_check "the cursor shows again after the screen" cursor_is showing

# ---------------------------------------------------------------- keys and clicks
xdotool mousemove 900 200
e2e_screen_start /s
sleep 1
xdotool key shift
e2e_check "Shift alone ends the screen" screen_ends_within 10

xdotool mousemove 900 200
e2e_screen_start /s
sleep 1
xdotool click 1
e2e_check "a click on the background ends the screen" screen_ends_within 10

# Over the well the screen ends as anywhere else: a click on its wall, a movement inside it.
xdotool mousemove 280 400
e2e_screen_start /s
sleep 1
xdotool click 1
e2e_check "a click on the well frame ends the screen" screen_ends_within 10

xdotool mousemove 380 400
e2e_screen_start /s
sleep 1
xdotool mousemove 381 400   # the first report
sleep 1
e2e_check "the first mouse report over the well does not end the screen" screen_runs
xdotool mousemove 382 400
e2e_check "a mouse movement over the well ends the screen" screen_ends_within 10

# ---------------------------------------------------------------- see-through, clicks kept
# With NoShow the screen is see-through wherever it draws nothing, over a window that writes
# down every button it receives. A click there, or on a ball resting at the bottom of the
# well, ends the screen, and the window below receives neither half of it.
settings_fast_no_show() {
  mkdir -p "$E2E_USERDATA"
  printf '[Picture]\r\nNoShow=1\r\n[Settei]\r\nBallSpeed=1\r\n' >"$E2E_USERDATA/Settei.ini"
}
clicks_below=$E2E_DIR/clicks-below.txt
nothing_reached_below() {
  if [ -s "$clicks_below" ]; then
    echo "the window below received:"
    cat "$clicks_below"
    return 1
  fi
}
# The x of the middle of a ball resting in the bottom row of the well of a 1024 x 768 NoShow
# screenshot (the inside shows the backdrop where there is no ball); empty when none rests.
resting_ball_x() {
  local shot=$1 column
  for column in 0 1 2 3; do
    if [ "$(e2e_colour_share "$shot" "30x30+$((288 + 50 * column + 10))+$((708 + 10))" "$BACKDROP" 8)" -le 10 ]; then
      echo $((288 + 50 * column + 25))
      return 0
    fi
  done
}
settings_fast_no_show
rm -f "$clicks_below"
backdrop=$(e2e_wine_bg "$E2E_PROGRAMS/backdrop.exe" FF8000 --clicks "$clicks_below")
e2e_wininfo wait --title backdrop --visible --timeout 20 >/dev/null
xdotool mousemove 100 400 click 1   # the test of the recorder: it sees a click on itself
sleep 1
e2e_check "the window below records a click on it" grep -q '^down 1 100 400' "$clicks_below"
rm -f "$clicks_below"

xdotool mousemove 400 100   # above the well, where nothing is drawn
e2e_screen_start /s
sleep 1
e2e_check "the NoShow screen runs over the recording window" screen_runs
xdotool click 1
e2e_check "NoShow: a click on a see-through place ends the screen" screen_ends_within 10
sleep 1
e2e_check "NoShow: the window below received no part of that click" nothing_reached_below

xdotool mousemove 900 100
e2e_screen_start /s
sleep 4   # at the fastest fall a ball lands in about two seconds
e2e_screenshot screen-noshow-resting-ball.png
ball_x=$(resting_ball_x screen-noshow-resting-ball.png)
e2e_check "NoShow: a ball rests at the bottom of the well (x=${ball_x:-none})" test -n "$ball_x"
xdotool mousemove "${ball_x:-300}" 733
sleep 0.3
e2e_check "NoShow: resting the pointer on the ball is its first report" screen_runs
xdotool click 3
e2e_check "NoShow: a right click on a ball ends the screen" screen_ends_within 10
sleep 1
e2e_check "NoShow: the window below received no part of that click" nothing_reached_below
e2e_kill "$backdrop"

# ---------------------------------------------------------------- NoShow, three sizes
picture_shot=$E2E_DIR/screen-1024x768-picture.png
for size in 1024x768 800x600 1280x1024; do
  w=${size%x*}
  h=${size#*x}
  if [ "$size" != 1024x768 ]; then
    e2e_display "$size"
    # The background picture, stretched to the screen, covers the window at this size too.
    settings_no_show 0
    xdotool mousemove $((w - 10)) 10
    e2e_screen_start /s
    e2e_check "$size: the screen window covers the screen" \
      test "$(e2e_field "$E2E_SCREEN_WINDOW" rect)" = "0,0,$w,$h"
    sleep 1
    e2e_screenshot "screen-$size-picture.png"
    e2e_check "$size: no part of the screen shows the form's blue" \
      test "$(e2e_colour_share "screen-$size-picture.png" "${size}+0+0" '#0000FF' 4)" -le 1
    e2e_screen_stop
  fi
  settings_no_show 1
  backdrop=$(e2e_wine_bg "$E2E_PROGRAMS/backdrop.exe" FF8000)
  e2e_wininfo wait --title backdrop --visible --timeout 20 >/dev/null
  e2e_geometry "$w" "$h"
  xdotool mousemove $((E2E_FRAME_LEFT + 5)) $((h / 2))   # on the wall, so keys reach the screen
  e2e_screen_start /s
  e2e_check "$size NoShow: the screen window covers the screen" \
    test "$(e2e_field "$E2E_SCREEN_WINDOW" rect)" = "0,0,$w,$h"
  sleep 2
  e2e_screenshot "screen-$size-noshow.png"
  check_well_layout "screen-$size-noshow.png" "$w" "$h"
  if [ "$size" = 1024x768 ]; then
    # The frame is the same stone in both modes, so in picture mode it sits in the same place.
    e2e_check "1024x768: the frame of the picture screen matches the NoShow frame" \
      frames_match "$picture_shot" "$E2E_DIR/screen-1024x768-noshow.png"
  fi
  e2e_focus "ぽむらんセーバー"
  xdotool key shift
  e2e_check "$size NoShow: Shift ends the see-through screen" screen_ends_within 10
  e2e_kill "$backdrop"
done

e2e_end
