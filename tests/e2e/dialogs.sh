#!/usr/bin/env bash
# The settings dialogs under Wine: the screen saver started with /c from a folder of its
# own, with a documents folder whose path has a blank and Japanese characters. The driver
# works the real controls (mouse clicks as BM_CLICK, keys through xdotool), answers the
# choosers and message boxes, and reads "Settei.ini" with Windows' own profile functions.
#
#   tests/e2e/dialogs.sh     (E2E_ARCH=win32: the i686 delivery; see lib.sh)
# e2e-arch: win64 win32
source "$(dirname "$0")/lib.sh"
e2e_begin dialogs 1024x768
e2e_need "$POMU_SCR" "$E2E_PROGRAMS/dialog_driver.exe" "$E2E_PROGRAMS/wininfo.exe"

TITLE="ぽむらんセーバーの設定"
PICTURES="背景画の選択"
drv() { e2e_wine "$E2E_PROGRAMS/dialog_driver.exe" "$@"; }
# drv_is <expected> <driver args...>: the driver's output, without line ends, equals the text.
drv_is() {
  local want=$1 got
  shift
  got=$(drv "$@" | tr -d '\r')
  [ "$got" = "$want" ] || { echo "expected: $want"; echo "got:      $got"; return 1; }
}

# The program in a folder of its own, with its data and the sibling screen saver beside it.
APP="$E2E_DIR/app"
mkdir -p "$APP/PomuranScrData" "$APP/MarupokoData"
cp "$POMU_SCR" "$APP/"
cp "$POMU_BUILD"/PomuranScrData/* "$APP/PomuranScrData/"
cp "$E2E_REPO/assets/ReadMe.txt" "$APP/PomuranScrData/"
printf 'MZ' >"$APP/まるぽこセーバー.scr"
SCR="$APP/$(basename "$POMU_SCR")"

# Documents in a folder whose path has a blank and Japanese characters.
DOCS="$E2E_DIR/私の 書類"
mkdir -p "$DOCS"
"$E2E_WINE" reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders' \
  /v Personal /t REG_SZ /d "$(e2e_winpath "$DOCS")" /f >/dev/null 2>&1
"$E2E_WINE" reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' \
  /v Personal /t REG_SZ /d "$(e2e_winpath "$DOCS")" /f >/dev/null 2>&1
# A new prefix has no association for ".txt"; Windows has one (Notepad).
"$E2E_WINE" reg add 'HKCR\.txt' /ve /d txtfile /f >/dev/null 2>&1
DATA="$DOCS/ルルカ工房/PomuRanScrData"
INI=$(e2e_winpath "$DATA/Settei.ini")
# ini_is <section> <key> <value>: Windows reads that value from "Settei.ini". The program
# acts on a posted click in its own time, so the check waits a few seconds for it.
ini_is() {
  local i
  for i in 1 2 3 4 5 6 7 8 9 10; do
    drv_is "$3" ini "$INI" "$1" "$2" >/dev/null && return 0
    sleep 0.5
  done
  drv_is "$3" ini "$INI" "$1" "$2"
}

MUSIC="$E2E_DIR/曲 フォルダ"
mkdir -p "$MUSIC"
printf 'MThd' >"$MUSIC/song one.mid"
cp "$APP/PomuranScrData/Haikei.bmp" "$E2E_DIR/my picture.bmp"

# ---- first use: nothing stored, no data folder yet ----
pid=$(e2e_wine_bg "$SCR" /c)
e2e_check "the settings dialog opens with /c" drv wait "$TITLE" 30
e2e_check "sound is on by design" drv_is "checked=1 enabled=1" state "$TITLE" "サウンドを鳴らす"
e2e_check "no music is chosen" drv_is "ＢＧＭを流さない" radio "$TITLE"
e2e_check "the song button is disabled" drv_is "checked=0 enabled=0" state "$TITLE" "曲の選択"
e2e_check "the picture button is disabled" drv_is "checked=0 enabled=0" state "$TITLE" "背景画の選択"
e2e_check "without settings the export box follows the sibling alone" \
  drv_is "checked=0 enabled=1" state "$TITLE" "「まるぽこセーバー」でも使う"
e2e_check "the track bar starts at 5" drv_is "5" track "$TITLE"
e2e_check "nothing is written on show" test ! -e "$DATA"

drv click "$TITLE" "最初から「意味」を表示する"
e2e_check "a click writes ImiHyoji at once, creating both folder levels" ini_is Settei ImiHyoji 1
drv click "$TITLE" "サウンドを鳴らす"
e2e_check "a click writes Sound at once" ini_is Settei Sound 0
drv track "$TITLE" 8 >/dev/null

drv click "$TITLE" "指定した曲をＢＧＭにする"
e2e_check "the song chooser opens and takes a song" drv open "曲の選択" "$(e2e_winpath "$MUSIC/song one.mid")"
e2e_check "the song is stored" ini_is BGM Name "$(e2e_winpath "$MUSIC/song one.mid")"
e2e_check "single-song music is on" ini_is BGM Single 1
e2e_check "random music is off" ini_is BGM Random 0
e2e_check "the song button is enabled with item 0" drv_is "checked=0 enabled=1" state "$TITLE" "曲の選択"

drv click "$TITLE" "書体の変更"
e2e_check "the font dialog opens and is answered" drv ok "フォントの指定" 20
e2e_check "the chosen font's name is stored" ini_is Font Name "ＭＳ Ｐゴシック"
e2e_check "record.dat holds one byte" test "$(stat -c %s "$DATA/record.dat" 2>/dev/null)" = 1

drv click "$TITLE" "別の背景画を追加する"
e2e_check "with no picture stored the picture list opens by itself" drv wait "$PICTURES" 20
e2e_check "Add is written at once" ini_is Picture Add 1
drv click "$PICTURES" "参照"
e2e_check "the picture chooser takes a file" drv open "背景画像の設定" "$(e2e_winpath "$E2E_DIR/my picture.bmp")"
sleep 1
e2e_check "the list shows the chosen file" drv_is "$(e2e_winpath "$E2E_DIR/my picture.bmp")" list "$PICTURES"
e2e_check "the delete button waits for a selection" drv_is "checked=0 enabled=0" state "$PICTURES" "削除"
drv select "$PICTURES" 0
e2e_check "selecting enables delete" drv_is "checked=0 enabled=1" state "$PICTURES" "削除"
e2e_screenshot first-pictures.png
drv close "$PICTURES"
e2e_check "the picture list closes" drv gone "$PICTURES" 10
e2e_check "its close stores the count" ini_is Picture Count 1
e2e_check "and the path under key 2" ini_is Picture 2 "$(e2e_winpath "$E2E_DIR/my picture.bmp")"

e2e_screenshot first.png
drv close "$TITLE"
e2e_check "closing the dialog ends the program" e2e_wait_exit "$pid" 20
e2e_check "the speed is stored at close" ini_is Settei BallSpeed 8
e2e_check "NoShow is stored at close" ini_is Picture NoShow 0
e2e_check "Yusen is stored false without idioms" ini_is TuikaJukugo Yusen 0

# ---- second start: the stored state is loaded; keyboard use ----
# The user has a button face colour of their own (a program reads it when it starts).
"$E2E_WINE" reg add 'HKCU\Control Panel\Colors' /v ButtonFace /d '200 220 240' /f >/dev/null 2>&1
pid=$(e2e_wine_bg "$SCR")
e2e_check "no argument opens the dialog too" drv wait "$TITLE" 30
e2e_check "ImiHyoji is loaded" drv_is "checked=1 enabled=1" state "$TITLE" "最初から「意味」を表示する"
e2e_check "Sound is loaded" drv_is "checked=0 enabled=1" state "$TITLE" "サウンドを鳴らす"
e2e_check "the music choice is loaded" drv_is "指定した曲をＢＧＭにする" radio "$TITLE"
e2e_check "the extra pictures are loaded" drv_is "checked=1 enabled=1" state "$TITLE" "別の背景画を追加する"
e2e_check "the speed is loaded" drv_is "8" track "$TITLE"
sleep 1
# Focus starts on the first button; Tab moves to the sound box, Space ticks it.
xdotool key Tab space
sleep 1
e2e_check "Tab and Space work the sound box" ini_is Settei Sound 1
# On through ImiHyoji, the picture button, the song button, the font button and the
# extra-pictures box into the radio group (the disabled random button is skipped); Up
# moves from the first item round to the last, "no music".
xdotool key Tab Tab Tab Tab Tab Tab Up
sleep 1
e2e_check "the arrow keys move within the radio group" drv_is "ＢＧＭを流さない" radio "$TITLE"
e2e_check "and its handler stores no music" ini_is BGM Single 0
# On through the help button (the priority box is disabled) to the track bar.
xdotool key Tab Tab Left
sleep 1
e2e_check "the arrow keys move the track bar" drv_is "7" track "$TITLE"
e2e_screenshot second.png

# ---- Notepad on the added idioms, from a documents folder with a blank in its path ----
drv click "$TITLE" "四文字言葉の追加"
e2e_check "Notepad opens on the user's file" e2e_wininfo wait --class Notepad --visible --timeout 30
e2e_check "the template was copied into the user's folder" cmp "$APP/PomuranScrData/追加問題.txt" "$DATA/追加問題.txt"
notepad=$(e2e_wininfo list --class Notepad --visible | head -n 1)
e2e_check "Notepad shows the file (the quoted path arrived whole)" \
  bash -c "[[ '$(e2e_field "$notepad" title)' == *追加問題* ]]"
drv close "$TITLE"
sleep 1
e2e_check "the dialog cannot close while Notepad runs" drv wait "$TITLE" 2
drv click "$TITLE" "最初から「意味」を表示する"
e2e_check "the dialog answers while Notepad runs" ini_is Settei ImiHyoji 0
e2e_wininfo close --class Notepad >/dev/null
e2e_check "Notepad ends" e2e_wininfo wait --class Notepad --gone --timeout 20
sleep 1
e2e_check "the template's idioms enable the priority box" \
  drv_is "checked=0 enabled=1" state "$TITLE" "追加した言葉を優先して表示する"
e2e_check "and, with the sibling beside us, the export box" \
  drv_is "checked=0 enabled=1" state "$TITLE" "「まるぽこセーバー」でも使う"
drv click "$TITLE" "追加した言葉を優先して表示する"
drv click "$TITLE" "「まるぽこセーバー」でも使う"

# ---- help text ----
drv click "$TITLE" "ヘルプを見る"
e2e_check "the help text opens" e2e_wininfo wait --class Notepad --visible --timeout 30
e2e_wininfo close --class Notepad >/dev/null
e2e_wininfo wait --class Notepad --gone --timeout 20 >/dev/null
mv "$APP/PomuranScrData/ReadMe.txt" "$E2E_DIR/ReadMe.away"
drv click "$TITLE" "ヘルプを見る"
e2e_check "a missing help text is reported" drv_is "ヘルプの表示に失敗しました。" box "ヘルプ" ok
mv "$E2E_DIR/ReadMe.away" "$APP/PomuranScrData/ReadMe.txt"

# ---- Enter and Escape ----
# Keys go to the X window with the input focus; the driver puts the dialog's focus on a control.
press_on() { # <dialog title> <control caption> <key>
  e2e_focus "$1" >/dev/null && drv focus "$1" "$2" && sleep 0.5 && xdotool key "$3"
}
press_on "$TITLE" "ヘルプを見る" Return
e2e_check "Enter on the focused help button opens the help text" \
  e2e_wininfo wait --class Notepad --visible --timeout 30
e2e_wininfo close --class Notepad >/dev/null
e2e_wininfo wait --class Notepad --gone --timeout 20 >/dev/null
press_on "$TITLE" "最初から「意味」を表示する" Return
sleep 1
e2e_check "Enter on a check box presses nothing and leaves the box as it was" \
  drv_is "checked=0 enabled=1" state "$TITLE" "最初から「意味」を表示する"

# The picture list's surface is the system's button face (set before this start).
face=$(drv btnface | tr -d '\r')
drv click "$TITLE" "背景画の選択"
drv wait "$PICTURES" 20 >/dev/null
surface_is_button_face() {
  local sansho l t colour i
  sansho=$(e2e_wininfo list --title "$PICTURES" --children | grep 'title="参照"' | head -n 1)
  IFS=, read -r l t _ _ <<<"$(e2e_field "$sansho" rect)"
  [ -n "$l" ] || { echo "no 参照 button"; return 1; }
  for i in 1 2 3 4 5; do
    e2e_screenshot pictures-face.png
    # A bare spot right of the preview, below the list: client (450, 260); 参照 is at (15, 74).
    colour=$(e2e_shot_pixels pictures-face.png $((l - 15 + 450)) $((t - 74 + 260)))
    [ "$colour" = "$face" ] && return 0
    sleep 0.5
  done
  echo "surface $colour, button face $face"
  return 1
}
e2e_check "the system's button face is the user's colour" test "$face" = "#C8DCF0"
e2e_check "the picture list's surface is the system's button face" surface_is_button_face
press_on "$PICTURES" "参照" Return
e2e_check "Enter on the focused 参照 button opens the picture chooser" drv wait "背景画像の設定" 20
xdotool key Escape
e2e_check "Escape cancels the chooser" drv gone "背景画像の設定" 10
e2e_focus "$PICTURES" >/dev/null
xdotool key Escape
e2e_check "Escape closes the picture list" drv gone "$PICTURES" 10
e2e_check "and it stores its list as its close box does" ini_is Picture Count 1

# ---- closing by Escape: the export question, then the close-time writes ----
e2e_focus "$TITLE" >/dev/null
xdotool key Escape
e2e_check "Escape closes the dialog as its close box does: it asks about the export" \
  drv_is "「まるぽこセーバー」へも四文字言葉を追加しますか？|「まるぽこセーバー」へ以前に追加された言葉は破棄されます。" \
  box "まるぽこ" yes
e2e_check "the program ends after the answer" e2e_wait_exit "$pid" 20
e2e_check "jukugo.txt holds the lines after the header" \
  bash -c "tail -n +16 '$APP/PomuranScrData/追加問題.txt' | tr -d '\r' | cmp - <(tr -d '\r' <'$APP/MarupokoData/jukugo.txt')"
e2e_check "Yusen is stored true with idioms" ini_is TuikaJukugo Yusen 1
e2e_check "Marupoko is stored true after yes" ini_is TuikaJukugo Marupoko 1
e2e_check "the keyboard's speed is stored" ini_is Settei BallSpeed 7

# ---- an argument of no mode opens nothing ----
e2e_check "/a opens no dialog and ends" e2e_wine "$SCR" /a
e2e_end
