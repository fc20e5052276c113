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

# One screen run: waits for row 3's bar and sets `shares` to the purple shares of rows 0 to
# 3, or to nothing when row 3's bar never came.
watch_rows() {
  local attempt
  shares=""
  e2e_screen_start /s
  [ -n "$E2E_SCREEN_WINDOW" ] || { e2e_log "no screen window"; e2e_screen_stop; return 0; }
  # Row 3's idiom is drawn when the first character lands in row 2; at 150 ms a step that
  # takes well under half a minute. The bar is there once most of its area is purple.
  for attempt in $(seq 1 30); do
    sleep 2
    e2e_screenshot "shot.png"
    if [ "$(purple_share shot.png 3)" -ge 60 ]; then
      shares="$(purple_share shot.png 0) $(purple_share shot.png 1) $(purple_share shot.png 2) $(purple_share shot.png 3)"
      break
    fi
  done
  e2e_screen_stop
}

# The clock seeds the game, and about one completed row in 15 has four balls of one colour
# and clears itself and the rows below: the rows above sink, and a built-in idiom can then
# stand in rows 0 to 2. Such a run says nothing either way, so the screen is run again, up to
# five times. Without the priority no run passes (the built-in meanings all put text at the
# left of their bars), so the retries cannot hide that fault.
for run in 1 2 3 4 5; do
  watch_rows
  [ -n "$shares" ] || break
  read -r s0 s1 s2 s3 <<<"$shares"
  e2e_log "run $run: left of the meaning bars of rows 0 to 3: $s0 $s1 $s2 $s3% purple"
  if [ "$s0" -ge 99 ] && [ "$s1" -ge 99 ] && [ "$s2" -ge 99 ] && [ "$s3" -lt 97 ]; then break; fi
done
e2e_check "a fourth idiom's meaning bar is shown" test -n "$shares"
read -r s0 s1 s2 s3 <<<"${shares:-0 0 0 100}"
e2e_check "row 0 holds an added idiom (left of its meaning bar ${s0}% purple)" test "$s0" -ge 99
e2e_check "row 1 holds an added idiom (left of its meaning bar ${s1}% purple)" test "$s1" -ge 99
e2e_check "row 2 holds an added idiom (left of its meaning bar ${s2}% purple)" test "$s2" -ge 99
e2e_check "row 3 holds a built-in idiom (left of its meaning bar ${s3}% purple)" test "$s3" -lt 97
e2e_end
