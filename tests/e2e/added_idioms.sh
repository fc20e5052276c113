#!/usr/bin/env bash
# The user's added idioms under Wine: with "追加問題.txt" holding three idioms and priority
# on ("TuikaJukugo" "Yusen" = 1), the first three idioms the screen draws are the added
# ones, and the fourth comes from the built-in table. Each added idiom carries a meaning of
# solid squares, so its meaning bar (shown from the start with "ImiHyoji") is largely white,
# while a built-in meaning is ordinary text on purple (measured: about 20% white against
# about 1%).
source "$(dirname "$0")/lib.sh"
e2e_begin added_idioms 1024x768
e2e_need "$POMU_SCR"

marker="■■■■■■■■■■■■■■■■■■■■■■■■"
mkdir -p "$E2E_USERDATA"
{
  for i in $(seq 1 15); do printf '説明の行 %d\r\n' "$i"; done
  printf '明鏡止水\r\n%s\r\nめいきょうしすい\r\n' "$marker"
  printf '四面楚歌\r\n%s\r\nしめんそか\r\n' "$marker"
  printf '捲土重来\r\n%s\r\nけんどちょうらい\r\n' "$marker"
} | iconv -f UTF-8 -t CP932 > "$E2E_USERDATA/追加問題.txt"
printf '[Settei]\r\nBallSpeed=1\r\nImiHyoji=1\r\n[TuikaJukugo]\r\nYusen=1\r\n' > "$E2E_USERDATA/Settei.ini"

# Meaning bar of row r at 1024 x 768: x 503..1019, top 108 + 50 * (12 - r), 50 high.
bar_region() { echo "500x40+510+$((108 + 50 * (12 - $1) + 5))"; }
white_share() { e2e_colour_share "$1" "$(bar_region "$2")" "#FFFFFF" 10; }

e2e_screen_start /s
e2e_check "screen window appears" test -n "$E2E_SCREEN_WINDOW"
# Row 3's idiom is drawn when the first character lands in row 2; at 150 ms a step that
# takes well under half a minute.
found=0
for attempt in $(seq 1 30); do
  sleep 2
  e2e_screenshot "shot.png"
  share3=$(white_share shot.png 3)
  purple3=$(e2e_colour_share "$E2E_DIR/shot.png" "$(bar_region 3)" "#800080" 10)
  if [ "${purple3:-0}" -ge 40 ]; then found=1; break; fi
done
e2e_check "a fourth idiom's meaning bar is shown" test "$found" = 1
for row in 0 1 2; do
  share=$(white_share shot.png "$row")
  e2e_check "row $row holds an added idiom (meaning bar ${share}% white)" test "${share:-0}" -ge 12
done
share3=$(white_share shot.png 3)
e2e_check "row 3 holds a built-in idiom (meaning bar ${share3}% white)" test "${share3:-100}" -lt 8
e2e_screen_stop
e2e_end
