#!/usr/bin/env bash
# The settings dialog and the picture list dialog at 96, 144 (150 %) and 192 DPI (200 %)
# under Wine, with the Japanese faces mapped to the IPA fonts: the client areas are at least
# their 96-DPI size scaled (larger only where a caption needs it), every child window and
# every painted label lies inside its dialog, clear of its edge, and every caption fits its
# control with a margin: buttons, check boxes and radio buttons measured in their face and
# height, labels and the radio group's caption in the font the dialog reports for them.
# The screenshots stay in build/e2e/dialogs_dpi/ for a person to look at.
source "$(dirname "$0")/lib.sh"
e2e_begin dialogs_dpi 1280x1024
e2e_need "$POMU_SCR" "$E2E_PROGRAMS/dialog_driver.exe"

TITLE="ぽむらんセーバーの設定"
PICTURES="背景画の選択"
drv() { e2e_wine "$E2E_PROGRAMS/dialog_driver.exe" "$@"; }

APP="$E2E_DIR/app"
mkdir -p "$APP/PomuranScrData"
cp "$POMU_SCR" "$APP/"
cp "$POMU_BUILD"/PomuranScrData/* "$APP/PomuranScrData/"
SCR="$APP/$(basename "$POMU_SCR")"

# layout_is <dialog title> <least client WxH> <height> [caption=height ...]: the client size
# at least the given one, no child window or painted text outside, no caption clipped
# (buttons measured in bold Gothic of that height).
layout_is() {
  local title=$1 size=$2 got
  shift 2
  got=$(drv layout "$title" "$@" | tr -d '\r')
  echo "$got"
  [[ $got =~ client=([0-9]+)x([0-9]+)\ children=([0-9]+)\ painted=([0-9]+)\ outside=0\ clipped=0 ]] || return 1
  [ "${BASH_REMATCH[1]}" -ge "${size%x*}" ] && [ "${BASH_REMATCH[2]}" -ge "${size#*x}" ] &&
    [ "${BASH_REMATCH[3]}" -gt 0 ] && [ "${BASH_REMATCH[4]}" -gt 0 ]
}

# open_both <tag>: the settings dialog, then the picture list through its check box.
open_both() {
  pid=$(e2e_wine_bg "$SCR" /c)
  e2e_check "$1: the settings dialog opens" drv wait "$TITLE" 30
  sleep 1
  e2e_screenshot "settings-${1// /-}.png"
  drv click "$TITLE" "別の背景画を追加する"
  e2e_check "$1: the picture list opens" drv wait "$PICTURES" 20
}

close_both() {
  drv close "$PICTURES"
  drv gone "$PICTURES" 10 >/dev/null
  drv close "$TITLE"
  e2e_wait_exit "$pid" 20 >/dev/null
}

# The buttons and check boxes are in bold Gothic of 16 pixels at 96 DPI, these three of 13.
small_captions() {
  echo "ランダムBGMの設定=$1" "追加した言葉を優先して表示する=$1" "「まるぽこセーバー」でも使う=$1"
}

# At 96 DPI: at least the design's sizes, and nothing clipped.
open_both "96 DPI"
e2e_check "96 DPI: the settings dialog has its design size or more, nothing outside, nothing clipped" \
  layout_is "$TITLE" 498x437 16 $(small_captions 13)
e2e_check "96 DPI: the picture list has its design size or more, nothing outside, nothing clipped" \
  layout_is "$PICTURES" 476x296 16
e2e_screenshot dialogs-96.png
close_both

e2e_set_dpi 144 || e2e_fail "LogPixels 144 set"
open_both "144 DPI"
e2e_check "144 DPI: the settings dialog is 1.5 times larger or more, nothing outside, nothing clipped" \
  layout_is "$TITLE" 747x656 24 $(small_captions 20)
e2e_check "144 DPI: the picture list is 1.5 times larger or more, nothing outside, nothing clipped" \
  layout_is "$PICTURES" 714x444 24
e2e_screenshot dialogs-144.png
close_both

# 200 %: the settings dialog's 996 x 874 client area still fits the 1280 x 1024 display.
e2e_set_dpi 192 || e2e_fail "LogPixels 192 set"
open_both "192 DPI"
e2e_check "192 DPI: the settings dialog is twice as large or more, nothing outside, nothing clipped" \
  layout_is "$TITLE" 996x874 32 $(small_captions 26)
e2e_check "192 DPI: the picture list is twice as large or more, nothing outside, nothing clipped" \
  layout_is "$PICTURES" 952x592 32
e2e_screenshot dialogs-192.png
close_both

e2e_end
