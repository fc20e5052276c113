#!/usr/bin/env bash
# The background picture under Wine at the pictures' own size (1920 x 1080): once with only
# the shipped BMP beside the program and once with only the shipped JPEG, then with each of
# the user's own picture kinds as the only readable entry of the picture list (the shipped
# pictures left out, so the screen falls back to it): BMPs run-length encoded with 8 and 4
# bits, 16-bit 5-6-5 and 32-bit with red in the low byte (both through bit-field masks); PNGs
# with a palette and transparency, and in 16-bit RGBA interlaced with a gradient of
# transparency; a CMYK JPEG as photo tools write it; and a phone's photo stored turned a
# quarter, with EXIF orientation 6, which must show upright (grey PNGs and 5-5-5 BMPs are
# left to the unit tests). Each time the screen shows that picture as ImageMagick decodes it
# (transparency over black). This checks the real program's file reading, the decoders (the
# JPEG one with its SIMD code and its channel order) and the banded painting of the first
# frame, over the whole screen outside the well and the bars.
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

# Starts the screen saver in folder $1 and compares both sides of the screen with
# ImageMagick's decoding of picture $2, composited over black.
shows_picture() {
  local app=$1 picture=$2 name
  name=$(basename "$picture")
  convert "$picture" -auto-orient -background black -flatten -colorspace sRGB -depth 8 "$E2E_DIR/reference-$name.png"
  E2E_SCREEN_PID=$(e2e_wine_bg "$app/$(basename "$POMU_SCR")" /s)
  E2E_SCREEN_WINDOW=$(e2e_wininfo wait --class TPomuranScrForm --visible --timeout 30)
  e2e_check "$name: screen window appears" test -n "$E2E_SCREEN_WINDOW"
  sleep 2
  local shot="$E2E_DIR/screen-$name.png"
  e2e_screenshot "$shot"
  for side in LEFT RIGHT; do
    share=$(differing_share "$shot" "$E2E_DIR/reference-$name.png" "${!side}")
    e2e_check "$name: the ${side,,} side shows the picture (${share:-?}% of pixels differ)" \
      test "${share:-100}" -eq 0
  done
  e2e_screen_stop >/dev/null
}

for picture in Haikei.bmp Haikei1.jpg; do
  app="$E2E_DIR/app-${picture%%.*}"
  mkdir -p "$app/PomuranScrData"
  cp "$POMU_SCR" "$app/"
  cp "$DATA/$picture" "$app/PomuranScrData/"
  shows_picture "$app" "$DATA/$picture"
done

# The user's pictures, made from the shipped BMP.
pictures="$E2E_DIR/pictures"
mkdir -p "$pictures"
/usr/bin/python3 "$(dirname "$0")/picture_variants.py" "$DATA/Haikei.bmp" "$pictures"
convert "$DATA/Haikei.bmp" \( -size ${H}x${W} gradient:white-black -rotate 90 \) -alpha off \
  -compose CopyOpacity -composite -depth 16 -interlace PNG "PNG64:$pictures/rgba16.png"
convert "$DATA/Haikei.bmp" -colorspace CMYK -quality 92 "$pictures/cmyk.jpg"
/usr/bin/python3 - "$DATA/Haikei.bmp" "$pictures/palette.png" <<'PY'
import sys
from PIL import Image
# Palette entries 0 to 63 half transparent, entry 64 fully transparent.
alpha = bytes([128] * 64 + [0] + [255] * 191)
Image.open(sys.argv[1]).convert("RGB").quantize(256).save(sys.argv[2], transparency=alpha)
PY

# The photo is stored on its side (1080 x 1920): only its orientation makes it upright.
e2e_check "exif6.jpg is stored turned a quarter" test "$(identify -format %wx%h "$pictures/exif6.jpg")" = "${H}x${W}"

app="$E2E_DIR/app-user"
mkdir -p "$app/PomuranScrData"
cp "$POMU_SCR" "$app/"
mkdir -p "$E2E_USERDATA"
for picture in rle8.bmp rle4.bmp rgb565.bmp masks32.bmp palette.png rgba16.png cmyk.jpg exif6.jpg; do
  e2e_need "$pictures/$picture"
  printf '[Picture]\r\nAdd=1\r\nCount=1\r\n2=%s\r\n' "$(e2e_winpath "$pictures/$picture")" >"$E2E_USERDATA/Settei.ini"
  shows_picture "$app" "$pictures/$picture"
done

e2e_end
