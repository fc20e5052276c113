#!/usr/bin/env bash
# The play of the real screen saver under Wine: with the fastest fall (BallSpeed 1) and
# meanings shown from the start (ImiHyoji), balls fall down the well and pile up from its
# bottom, the first idiom's meaning bar is purple beside row 0 and, once a row is complete,
# its reading bar is green beside it. With "NoShow" a red window below the screen saver shows
# through everywhere except the well frame, the balls and the bars.
#
#   tests/e2e/screen_play.sh     (POMU_WIN64_BUILD names the x86_64 build)
source "$(dirname "$0")/lib.sh"

PURPLE="#800080"   # clPurple: the meaning bars
GREEN="#008000"    # clGreen: the reading bars
RED="#FF0000"

e2e_begin screen_play 1024x768
e2e_need "$POMU_SCR" "$(dirname "$POMU_SCR")/PomuranScrData/Haikei.bmp" \
  "$E2E_PROGRAMS/wininfo.exe" "$E2E_PROGRAMS/backdrop.exe"

W=1024
H=768
e2e_geometry $W $H
MEANING_LEFT=$((E2E_FRAME_LEFT + E2E_FRAME_WIDTH))
ROW0_TOP=$((E2E_WELL_TOP + 50 * E2E_TOP_ROW))
WELL="${E2E_WELL_WIDTH}x${E2E_WELL_HEIGHT}+${E2E_WELL_LEFT}+${E2E_WELL_TOP}"
BOTTOM_ROW="${E2E_WELL_WIDTH}x50+${E2E_WELL_LEFT}+${ROW0_TOP}"

settings() {
  mkdir -p "$E2E_USERDATA"
  # Plain ASCII lines are the same bytes in Shift-JIS.
  printf '[Settei]\r\nBallSpeed=1\r\nImiHyoji=1\r\n[Picture]\r\nNoShow=%s\r\n' "$1" >"$E2E_USERDATA/Settei.ini"
}

# The box of the pixels that differ between two screenshots inside a region, as
# "WxH+X+Y" relative to the region; empty when nothing differs.
changed_box() {
  local a=$1 b=$2 region=$3
  convert \( "$E2E_DIR/$a" -crop "$region" +repage \) \( "$E2E_DIR/$b" -crop "$region" +repage \) \
    -compose difference -composite -separate -evaluate-sequence max -threshold 12% \
    -format '%@' info: 2>/dev/null | grep -v '^0x0'
}

# Percentage of pixels of a region that differ between two screenshots.
changed_share() {
  local a=$1 b=$2 region=$3
  convert \( "$E2E_DIR/$a" -crop "$region" +repage \) \( "$E2E_DIR/$b" -crop "$region" +repage \) \
    -compose difference -composite -separate -evaluate-sequence max -threshold 12% \
    -format '%[fx:floor(mean*100)]' info:
}

share_at_least() {
  local shot=$1 region=$2 colour=$3 min=$4 fuzz=${5:-3} share
  share=$(e2e_colour_share "$shot" "$region" "$colour" "$fuzz")
  echo "share of $colour in $region: $share%"
  [ "$share" -ge "$min" ]
}

share_at_most() {
  local shot=$1 region=$2 colour=$3 max=$4 fuzz=${5:-3} share
  share=$(e2e_colour_share "$shot" "$region" "$colour" "$fuzz")
  echo "share of $colour in $region: $share%"
  [ "$share" -le "$max" ]
}

# The tops of the changes between consecutive shots move down the well while a
# ball falls: at least three steps down in a row, each change inside the well.
ball_falls() {
  local tops=() i box
  for ((i = 1; i < ${#SHOTS[@]}; i++)); do
    box=$(changed_box "${SHOTS[i - 1]}" "${SHOTS[i]}" "$WELL")
    echo "shot $i: change $box"
    [ -n "$box" ] || { tops+=(-1); continue; }
    tops+=("$(sed 's/.*+//' <<<"$box")")
  done
  local run=0 best=0
  for ((i = 1; i < ${#tops[@]}; i++)); do
    if [ "${tops[i - 1]}" -ge 0 ] && [ "${tops[i]}" -gt "${tops[i - 1]}" ]; then
      run=$((run + 1))
    else
      run=0
    fi
    [ $run -gt $best ] && best=$run
  done
  echo "tops: ${tops[*]}; longest run downwards: $best"
  [ $best -ge 2 ]
}

# ---------------------------------------------------------------- over the background picture
settings 0
xdotool mousemove 1000 30   # over the background, away from the well and the bars
e2e_screen_start /s
e2e_check "/s shows the screen window" test -n "$E2E_SCREEN_WINDOW"

# The shots start with the first painted frame: the window may be listed a moment before it
# is painted, and a shot of that moment would show nothing of the game.
first_frame_painted() {
  local attempt
  for attempt in $(seq 1 50); do
    e2e_is_grey "$(e2e_pixel $((E2E_FRAME_LEFT + 7)) $((E2E_FRAME_TOP + E2E_FRAME_HEIGHT / 2)))" && return 0
    sleep 0.1
  done
  return 1
}
e2e_check "the first frame is painted" first_frame_painted

# Shots about every 0.2 s over the fall of a ball or two (14 steps of 150 ms to row 0). They
# are taken uncompressed: encoding a PNG of the photograph takes longer than a ball's step.
SHOTS=()
for i in $(seq 0 14); do
  SHOTS+=("fall-$i.ppm")
  e2e_screenshot "fall-$i.ppm"
  sleep 0.1
done
e2e_check "a ball falls down the well, one row per step" ball_falls
e2e_check "the first idiom's meaning bar is purple beside row 0 from the start" \
  share_at_least fall-0.ppm "$((2 * E2E_BAR_WIDTH))x50+${MEANING_LEFT}+${ROW0_TOP}" "$PURPLE" 40
e2e_check "no meaning bar beside row 1 yet" \
  share_at_most fall-0.ppm "$((2 * E2E_BAR_WIDTH))x50+${MEANING_LEFT}+$((ROW0_TOP - 50))" "$PURPLE" 5

# Three of row 0's four balls take about 15 s to land, but how long depends on the game the
# clock seeds: its characters fall mixed with the next idioms', and a one-coloured row 0
# clears itself (and then fills again). So the bottom row is watched for up to 40 s.
bottom_row_filled() {
  local i share
  for i in $(seq 1 40); do
    e2e_screenshot later.png
    share=$(changed_share fall-0.ppm later.png "$BOTTOM_ROW")
    echo "look $i: ${share}% of the bottom row changed"
    [ "$share" -ge 50 ] && return 0
    sleep 1
  done
  return 1
}
sleep 8
e2e_check "balls have piled up in the bottom row of the well" bottom_row_filled
e2e_check "the screen keeps running" e2e_running "$E2E_SCREEN_PID"
e2e_check "the picture shows in the upper well, not the frame's black inside" \
  share_at_most later.png "${E2E_WELL_WIDTH}x100+${E2E_WELL_LEFT}+${E2E_WELL_TOP}" "#000000" 5 2
# Row 0 completes once its four characters have landed; the draw mixes them with the next
# idiom's, so that takes between about 9 and 30 seconds: look for its reading bar until then.
row0_reading_shown() {
  local i
  for i in $(seq 1 20); do
    e2e_screenshot reading.png
    share_at_least reading.png "${E2E_BAR_WIDTH}x50+20+${ROW0_TOP}" "$GREEN" 40 && return 0
    sleep 1
  done
  return 1
}
e2e_check "a completed row 0 shows its reading bar in green" row0_reading_shown
# After a completed row the play may rest a few seconds (its reading and meaning shown, the
# row blinking beside the well) before the next ball falls, so two shots a second apart can
# match: the well is watched for up to 10 s from one shot.
well_keeps_changing() {
  local i share
  e2e_screenshot well-a.png
  for i in $(seq 1 10); do
    sleep 1
    e2e_screenshot well-b.png
    share=$(changed_share well-a.png well-b.png "$WELL")
    echo "after $i s: ${share}% of the well changed"
    [ "$share" -ge 1 ] && return 0
  done
  return 1
}
e2e_check "the well keeps changing" well_keeps_changing
e2e_screen_stop
e2e_check "Shift ends the screen" test "$?" = 0

# ---------------------------------------------------------------- NoShow over a red window
settings 1
backdrop=$(e2e_wine_bg "$E2E_PROGRAMS/backdrop.exe" FF0000)
e2e_wininfo wait --title backdrop --visible --timeout 20 >/dev/null
xdotool mousemove $((E2E_FRAME_LEFT + 5)) $((H / 2))   # on the wall, so the pointer ends nothing
e2e_screen_start /s
sleep 6
e2e_screenshot noshow.png
e2e_check "NoShow: the red window shows left of the bars" share_at_least noshow.png "20x${H}+0+0" "$RED" 100 1
e2e_check "NoShow: the red window shows above the entry row" \
  share_at_least noshow.png "${W}x$((E2E_WELL_TOP - 50))+0+0" "$RED" 100 1
e2e_check "NoShow: the red window shows right of the meaning bars" \
  share_at_least noshow.png "$((W - MEANING_LEFT - 2 * E2E_BAR_WIDTH))x${H}+$((MEANING_LEFT + 2 * E2E_BAR_WIDTH))+0" \
  "$RED" 100 1
e2e_check "NoShow: the red window shows inside the well between the balls" \
  share_at_least noshow.png "${E2E_WELL_WIDTH}x$((E2E_WELL_HEIGHT - 150))+${E2E_WELL_LEFT}+${E2E_WELL_TOP}" "$RED" 40 1
e2e_check "NoShow: the well frame's walls are drawn, not red" \
  share_at_most noshow.png "15x${E2E_FRAME_HEIGHT}+${E2E_FRAME_LEFT}+${E2E_FRAME_TOP}" "$RED" 0 1
e2e_check "NoShow: balls lie in the bottom row" share_at_most noshow.png "$BOTTOM_ROW" "$RED" 85 1
e2e_check "NoShow: the meaning bar beside row 0 is purple" \
  share_at_least noshow.png "$((2 * E2E_BAR_WIDTH))x50+${MEANING_LEFT}+${ROW0_TOP}" "$PURPLE" 40
e2e_check "NoShow: the form's key colour never shows" share_at_most noshow.png "${W}x${H}+0+0" "#0000FF" 0 1
e2e_screen_stop
e2e_check "NoShow: Shift ends the screen" test "$?" = 0
e2e_kill "$backdrop"

e2e_end
