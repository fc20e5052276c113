#!/usr/bin/env bash
# The background picture under Wine at the pictures' own size (1920 x 1080): once with only
# the shipped BMP beside the program and once with only the shipped JPEG, the screen shows
# that picture as ImageMagick decodes it. This checks the real program's file reading, both
# decoders (the JPEG one with its SIMD code and its channel order) and the banded painting
# of the first frame, over the whole screen outside the well and the bars.
#
#   tests/e2e/background_picture.sh     (POMU_WIN64_BUILD names the x86_64 build)
source "$(dirname "$0")/lib.sh"

W=1920
H=1080
DATA="$(dirname "$POMU_SCR")/PomuranScrData"
e2e_begin background_picture ${W}x${H}
e2e_need "$POMU_SCR" "$DATA/Haikei.bmp" "$DATA/Haikei1.jpg" "$E2E_PROGRAMS/wininfo.exe"
e2e_geometry $W $H
xdotool mousemove $((W - 1)) $((H - 1))

# Left and right of the well frame, above the rows that can hold bars early in the game.
LEFT="${E2E_FRAME_LEFT}x600+0+0"
RIGHT_X=$((E2E_FRAME_LEFT + E2E_FRAME_WIDTH))
RIGHT="$((W - RIGHT_X))x600+${RIGHT_X}+0"

# Percentage of the region's pixels that differ from the reference by more than 8 of 255
# in some channel.
differing_share() {
  local shot=$1 reference=$2 region=$3
  convert \( "$shot" -crop "$region" +repage \) \( "$reference" -crop "$region" +repage \) \
    -compose difference -composite -separate -evaluate-sequence max -threshold 3% \
    -format '%[fx:floor(mean*100)]' info:
}

for picture in Haikei.bmp Haikei1.jpg; do
  app="$E2E_DIR/app-${picture%%.*}"
  mkdir -p "$app/PomuranScrData"
  cp "$POMU_SCR" "$app/"
  cp "$DATA/$picture" "$app/PomuranScrData/"
  convert "$DATA/$picture" -depth 8 "$E2E_DIR/reference-${picture%%.*}.png"

  E2E_SCREEN_PID=$(e2e_wine_bg "$app/$(basename "$POMU_SCR")" /s)
  E2E_SCREEN_WINDOW=$(e2e_wininfo wait --class TPomuranScrForm --visible --timeout 30)
  e2e_check "$picture: screen window appears" test -n "$E2E_SCREEN_WINDOW"
  sleep 2
  shot="$E2E_DIR/screen-${picture%%.*}.png"
  e2e_screenshot "$shot"
  for side in LEFT RIGHT; do
    share=$(differing_share "$shot" "$E2E_DIR/reference-${picture%%.*}.png" "${!side}")
    e2e_check "$picture: the ${side,,} side shows the picture (${share:-?}% of pixels differ)" \
      test "${share:-100}" -eq 0
  done
  e2e_screen_stop >/dev/null
done

e2e_end
