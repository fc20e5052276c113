#!/usr/bin/env bash
# The screen at high DPI under Wine: at 3840 x 2160 with 200 % (LogPixels 192) and at
# 2880 x 1620 with 150 % (144) the well frame, the falling ball and the meaning and
# reading bars have the scaled sizes and places, measured on screenshots. The desktop
# shows through ("NoShow"), black on the bare virtual display, so every shape stands out.
# The screenshots are kept in build/e2e/screen_dpi/ for a person to look at the letters.
#
#   tests/e2e/screen_dpi.sh     (POMU_WIN64_BUILD names the x86_64 build)
source "$(dirname "$0")/lib.sh"

PURPLE="#800080"   # clPurple: the meaning bars
GREEN="#008000"    # clGreen: the reading bars

e2e_begin screen_dpi 3840x2160
e2e_need "$POMU_SCR" "$E2E_PROGRAMS/wininfo.exe"

mkdir -p "$E2E_USERDATA"
# Plain ASCII lines are the same bytes in Shift-JIS.
printf '[Settei]\r\nBallSpeed=1\r\nImiHyoji=1\r\n[Picture]\r\nNoShow=1\r\n' >"$E2E_USERDATA/Settei.ini"

# The bounding box "WxH+X+Y" (relative to the region) of what is not black in a region.
shape_box() {
  convert "$E2E_DIR/$1" -crop "$2" +repage -alpha off -fuzz 4% -fill black -opaque black \
    -bordercolor black -border 1 -format '%@' info: 2>/dev/null
}

# The bounding box of the pixels of one colour in a region, relative to the region.
colour_box() {
  convert "$E2E_DIR/$1" -crop "$2" +repage -alpha off -fuzz 3% -fill white -opaque "$3" \
    -fuzz 0 -fill black +opaque white -bordercolor black -border 1 -format '%@' info: 2>/dev/null
}

# Compares a box "WxH+X+Y" (with the 1-pixel border the helpers add) with expected values.
box_is() {
  local box=$1 w=$2 h=$3 x=$4 y=$5 tolerance=${6:-0}
  [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || { echo "no box: '$box'"; return 1; }
  local got=("${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" "$((BASH_REMATCH[3] - 1))" "$((BASH_REMATCH[4] - 1))")
  local want=("$w" "$h" "$x" "$y") i d
  echo "box ${got[0]}x${got[1]}+${got[2]}+${got[3]}, want ${w}x${h}+${x}+${y} (within $tolerance)"
  for i in 0 1 2 3; do
    [ "${want[$i]}" = - ] && continue
    d=$((got[i] - want[i]))
    [ "${d#-}" -le "$tolerance" ] || return 1
  done
}

no_cover_window() {
  local covers
  covers=$(e2e_wininfo list --class TPomuranScrCover)
  [ -z "$covers" ] || { echo "$covers"; return 1; }
}

run_case() {
  local w=$1 h=$2 dpi=$3
  local tag="${w}x${h}@${dpi}"
  if [ "$w" != "$E2E_WIDTH" ] || [ "$h" != "$E2E_HEIGHT" ]; then e2e_display "${w}x${h}" || return 1; fi
  e2e_set_dpi "$dpi" || { e2e_fail "$tag: LogPixels set"; return 1; }
  e2e_geometry "$w" "$h" "$dpi"
  local gap=$(((10 * dpi + 48) / 96)) side=$(((15 * dpi + 48) / 96))
  local row0_top=$((E2E_WELL_TOP + E2E_CELL * E2E_TOP_ROW))
  local meaning_width=$((2 * E2E_BAR_WIDTH))
  [ $((E2E_MEANING_LEFT + meaning_width)) -le "$w" ] || meaning_width=$((w - E2E_MEANING_LEFT))

  e2e_screen_start
  e2e_check "$tag: the screen covers the monitor" test "$(e2e_field "$E2E_SCREEN_WINDOW" size)" = "${w}x${h}"
  sleep 1
  local shot="$tag-start.png"
  e2e_screenshot "$shot"
  # The frame's bottom band spans the frame's width; its side wall the frame's height.
  e2e_check "$tag: well frame is ${E2E_FRAME_WIDTH} wide at x ${E2E_FRAME_LEFT}" \
    box_is "$(shape_box "$shot" "${w}x${gap}+0+$((h - gap))")" "$E2E_FRAME_WIDTH" - "$E2E_FRAME_LEFT" -
  e2e_check "$tag: well frame is ${E2E_FRAME_HEIGHT} high from y ${E2E_FRAME_TOP}" \
    box_is "$(shape_box "$shot" "${side}x${h}+${E2E_FRAME_LEFT}+0")" - "$E2E_FRAME_HEIGHT" 0 "$E2E_FRAME_TOP"
  # A ball on its way down, in the entry row or the top rows of the well, where no stack
  # reaches in the first minutes: one cell, in a cell's column and row. Every ball passes
  # there, so a few screenshots are taken until one shows it.
  local well="${E2E_WELL_WIDTH}x$((8 * E2E_CELL))+${E2E_WELL_LEFT}+$((E2E_WELL_TOP - E2E_CELL))"
  local ball="" bx by i
  for i in $(seq 10); do
    e2e_screenshot "$tag-ball.png"
    ball=$(shape_box "$tag-ball.png" "$well")
    box_is "$ball" "$E2E_CELL" "$E2E_CELL" - - 2 >/dev/null && break
    sleep 0.3
  done
  e2e_check "$tag: the falling ball is ${E2E_CELL} pixels" box_is "$ball" "$E2E_CELL" "$E2E_CELL" - - 2
  bx=${ball#*+}; by=${bx#*+}; bx=${bx%%+*}
  e2e_check "$tag: the falling ball is in a cell ($ball)" \
    test "${ball%%x*}" -gt 0 -a $(((bx - 1) % E2E_CELL)) -le 2 -a $(((by - 1) % E2E_CELL)) -le 2
  e2e_check "$tag: a single monitor gets no cover window" no_cover_window
  # Meanings show from the start: the first idiom's bar beside row 0, one cell high. It is
  # looked for right of the well's inside, where no ball (whose shading may come near the
  # bar's colour) can be, and from row 0's top down, as the bar of row 1 touches it once
  # the second idiom is drawn.
  local right=$((E2E_WELL_LEFT + E2E_WELL_WIDTH)) below_row1="$((h - row0_top))"
  e2e_check "$tag: meaning bar of row 0 at its scaled place" \
    box_is "$(colour_box "$shot" "$((w - right))x${below_row1}+${right}+${row0_top}" "$PURPLE")" \
    "$meaning_width" "$E2E_CELL" $((E2E_MEANING_LEFT - right)) 0

  # The fastest fall completes the first row within a minute; then its reading bar shows.
  local i found=0 done_shot="$tag-row.png"
  for i in $(seq 40); do
    sleep 2
    e2e_screenshot "$done_shot"
    if [ "$(e2e_colour_share "$done_shot" "${E2E_BAR_WIDTH}x${E2E_CELL}+${E2E_BAR_LEFT}+${row0_top}" "$GREEN" 3)" -ge 20 ]; then
      found=1
      break
    fi
  done
  if [ $found = 1 ]; then
    e2e_check "$tag: reading bar of row 0 at its scaled place" \
      box_is "$(colour_box "$done_shot" "${E2E_WELL_LEFT}x${below_row1}+0+${row0_top}" "$GREEN")" \
      "$E2E_BAR_WIDTH" "$E2E_CELL" "$E2E_BAR_LEFT" 0 1
    # Four balls of one cell each fill the bottom row of the well. The completed row
    # blinks, so a few screenshots are taken until one shows its balls.
    local bottom="${E2E_WELL_WIDTH}x${E2E_CELL}+${E2E_WELL_LEFT}+${row0_top}" row_box=""
    for i in $(seq 6); do
      e2e_screenshot "$tag-row-balls.png"
      row_box=$(shape_box "$tag-row-balls.png" "$bottom")
      box_is "$row_box" "$E2E_WELL_WIDTH" "$E2E_CELL" 0 0 2 >/dev/null && break
    done
    e2e_check "$tag: the completed bottom row is four cells wide" \
      box_is "$row_box" "$E2E_WELL_WIDTH" "$E2E_CELL" 0 0 2
  else
    e2e_fail "$tag: the first row completes within 80 s"
  fi
  e2e_check "$tag: a key ends the screen" e2e_screen_stop
}

run_case 3840 2160 192
run_case 2880 1620 144
e2e_end
