#!/usr/bin/env bash
# The user's added idioms under Wine: with "追加問題.txt" holding three idioms and priority
# on ("TuikaJukugo" "Yusen" = 1), the first three idioms the screen draws are the added
# ones, and the fourth comes from the built-in table. Each added idiom carries a meaning
# that starts with ten full-width spaces, so the left part of its meaning bar (shown from
# the start with "ImiHyoji") is plain purple, while every built-in meaning (at least seven
# characters) puts text there.
source "$(dirname "$0")/lib.sh"
e2e_begin added_idioms 1024x768
e2e_need "$POMU_SCR"

marker="　　　　　　　　　　■■"
mkdir -p "$E2E_USERDATA"
{
  for i in $(seq 1 15); do printf '説明の行 %d\r\n' "$i"; done
  printf '明鏡止水\r\n%s\r\nめいきょうしすい\r\n' "$marker"
  printf '四面楚歌\r\n%s\r\nしめんそか\r\n' "$marker"
  printf '捲土重来\r\n%s\r\nけんどちょうらい\r\n' "$marker"
} | iconv -f UTF-8 -t CP932 > "$E2E_USERDATA/追加問題.txt"
printf '[Settei]\r\nBallSpeed=1\r\nImiHyoji=1\r\n[TuikaJukugo]\r\nYusen=1\r\n' > "$E2E_USERDATA/Settei.ini"

# Meaning bar of row r at 1024 x 768: x 503..1019, top 108 + 50 * (12 - r), 50 high. The
# left part of its first line:
bar_region() { echo "180x26+505+$((108 + 50 * (12 - $1) + 2))"; }
purple_share() { e2e_colour_share "$E2E_DIR/$1" "$(bar_region "$2")" "#800080" 10; }

e2e_screen_start /s
e2e_check "screen window appears" test -n "$E2E_SCREEN_WINDOW"
# Row 3's idiom is drawn when the first character lands in row 2; at 150 ms a step that
# takes well under half a minute.
found=0
for attempt in $(seq 1 30); do
  sleep 2
  e2e_screenshot "shot.png"
  # The bar is there once most of its area is purple.
  purple3=$(purple_share shot.png 3)
  if [ "${purple3:-0}" -ge 60 ]; then found=1; break; fi
done
e2e_check "a fourth idiom's meaning bar is shown" test "$found" = 1
for row in 0 1 2; do
  share=$(purple_share shot.png "$row")
  e2e_check "row $row holds an added idiom (left of its meaning bar ${share}% purple)" test "${share:-0}" -ge 99
done
share3=$(purple_share shot.png 3)
e2e_check "row 3 holds a built-in idiom (left of its meaning bar ${share3}% purple)" test "${share3:-100}" -lt 97
e2e_screen_stop
e2e_end
