#!/usr/bin/env bash
# The installer end to end under Wine, from the delivery folder the build makes: its
# window, cancelling (button, close box, keyboard, Escape), a move onto a monitor of
# 144 DPI, a first installation checked byte for byte with the elevated copy it starts for
# the machine's part, a second one over the user's changed idiom file, the installed screen
# saver starting from the Windows folder, the elevated copy's part alone, an installation
# from a folder without PomuranScrData, a failed program copy, a delivery with a changed
# file (nothing installed), an installation into a
# Windows folder without write rights, the uninstall command (its entry in the list of
# installed programs, the elevated copy it starts, what it removes and what it keeps), and
# the window at 144 and 192 DPI: at every DPI each text lies inside its button or the
# window, clear of the edges (read back through the driver, and the label's white text found
# in the screenshots installer-window.png, installer-144.png and installer-192.png).
#
#   tests/e2e/installer.sh        (E2E_ARCH=win32: the i686 delivery; see lib.sh)
# e2e-arch: win64 win32
source "$(dirname "$0")/lib.sh"

TITLE="ぽむらんセーバーのインストール"
APP_TITLE="ぽむらんセーバーSetUp"
INSTALLED=$(printf '%s' 'ぽむらんセーバーをインストールしました。\r「コントロールパネル」－「画面」－「スクリーンセーバー」で\r「ぽむらんセーバー」 を設定してください。')
FAILED="ぽむらんセーバーのインストールに失敗しました。"
DATA_FILES=(Shutugen.wav Seikai.wav Shometu2.wav Haikei.bmp Haikei1.jpg)
LICENSE_FILES=(ReadMe.txt libheif.txt libde265.txt libwebp.txt libwebp-PATENTS.txt libavif.txt dav1d.txt lcms2.txt)

e2e_begin installer 1024x768
# A Windows folder made read-only for a check below must be writable again however the
# script ends, or the next run could not wipe its folder.
trap 'status=$?; chattr -i "$E2E_WINDOWS" 2>/dev/null; (exit $status); _e2e_cleanup' EXIT
# Windows opens a .txt file in Notepad; a new Wine prefix knows "txtfile" but not ".txt".
"$E2E_WINE" reg add 'HKCR\.txt' /ve /d txtfile /f >>"$E2E_DIR/logs/wineboot.log" 2>&1

driver() { e2e_wine "$E2E_PROGRAMS/installer_driver.exe" "$@"; }
UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\PomuranScr'
DESKTOP_KEY='HKCU\Control Panel\Desktop'
VERSION=$(sed -n 's/^project(PomuranScr VERSION \([0-9.]*\).*/\1/p' "$E2E_REPO/CMakeLists.txt")
reg_value() { # <key> <name> -> the value's data as reg query prints it
  # reg prints in the console's code page, Shift-JIS here.
  "$E2E_WINE" reg query "$1" /v "$2" 2>/dev/null | iconv -f CP932 -t UTF-8 | tr -d '\r' |
    sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}

# ---- the delivery folder and its zip ----

DELIVERY_OUT="$POMU_BUILD/delivery"
DELIVERY_ARCH=x86_64
[ "$E2E_ARCH" = win32 ] && DELIVERY_ARCH=i686
if cmake --build "$POMU_BUILD" --target delivery >"$E2E_DIR/logs/delivery.log" 2>&1; then
  e2e_pass "the delivery target builds"
  SOURCE="$DELIVERY_OUT/ぽむらんセーバー"
else
  e2e_fail "the delivery target builds" "$(tail -n 15 "$E2E_DIR/logs/delivery.log")"
  # Go on with stand-ins so the installer itself is still checked; the failure above stays.
  e2e_log "using stand-in data files for the installer checks"
  SOURCE="$E2E_DIR/standin/ぽむらんセーバー"
  mkdir -p "$SOURCE/PomuranScrData"
  cp "$POMU_SCR" "$SOURCE/ぽむらんセーバー.scr"
  cp "$POMU_BUILD/PomuranScrSetUp.exe" "$SOURCE/"
  echo "stand-in help text" >"$SOURCE/ReadMe.txt"
  for f in "${DATA_FILES[@]}" 追加問題.txt; do
    if [ -f "$E2E_REPO/assets/PomuranScrData/$f" ]; then cp "$E2E_REPO/assets/PomuranScrData/$f" "$SOURCE/PomuranScrData/"
    else echo "stand-in $f" >"$SOURCE/PomuranScrData/$f"; fi
  done
fi
e2e_need "$SOURCE/PomuranScrSetUp.exe" "$SOURCE/ぽむらんセーバー.scr" "$E2E_PROGRAMS/installer_driver.exe" \
  "$E2E_PROGRAMS/dialog_driver.exe"

delivery_is_complete() {
  local expected actual
  # Licenses/: the texts of the picture libraries linked into the screen saver.
  expected=$(printf '%s\n' PomuranScrSetUp.exe ReadMe.txt ぽむらんセーバー.scr PomuranScrData \
    "${DATA_FILES[@]/#/PomuranScrData/}" PomuranScrData/追加問題.txt Licenses "${LICENSE_FILES[@]/#/Licenses/}" | sort)
  actual=$(cd "$DELIVERY_OUT/ぽむらんセーバー" && find . -mindepth 1 | sed 's|^\./||' | sort)
  [ "$expected" = "$actual" ] || { echo "expected:"; echo "$expected"; echo "found:"; echo "$actual"; return 1; }
  cmp "$DELIVERY_OUT/ぽむらんセーバー/ReadMe.txt" "$E2E_REPO/assets/ReadMe.txt" &&
    cmp "$DELIVERY_OUT/ぽむらんセーバー/PomuranScrSetUp.exe" "$POMU_BUILD/PomuranScrSetUp.exe" &&
    cmp "$DELIVERY_OUT/ぽむらんセーバー/ぽむらんセーバー.scr" "$POMU_SCR"
}

# Every entry is named in UTF-8 with bit 11 set and unpacks to exactly the folder's bytes.
zip_matches_folder() {
  python3 - "$DELIVERY_OUT/PomuranScr-$DELIVERY_ARCH.zip" "$DELIVERY_OUT" <<'EOF'
import os, sys, zipfile
archive, base = sys.argv[1], sys.argv[2]
names = set()
with zipfile.ZipFile(archive) as z:
    for info in z.infolist():
        if not info.flag_bits & 0x800:
            sys.exit("no UTF-8 flag on " + info.filename)
        name = info.filename.rstrip("/")
        names.add(name)
        path = os.path.join(base, name)
        if info.is_dir():
            if not os.path.isdir(path): sys.exit("extra folder " + name)
        elif open(path, "rb").read() != z.read(info):
            sys.exit("content differs: " + name)
on_disk = {"ぽむらんセーバー"}
for root, dirs, files in os.walk(os.path.join(base, "ぽむらんセーバー")):
    for n in dirs + files:
        on_disk.add(os.path.relpath(os.path.join(root, n), base))
if on_disk != names:
    sys.exit("zip and folder differ: %r" % (on_disk ^ names))
EOF
}

if [ "$SOURCE" = "$DELIVERY_OUT/ぽむらんセーバー" ]; then
  e2e_check "the delivery folder holds exactly the programs, ReadMe.txt, the data files and the licences" delivery_is_complete
  e2e_check "the zip has UTF-8 names with bit 11 and the folder's exact contents" zip_matches_folder
fi

# The user unpacks the delivery into a folder whose path has Japanese and blanks.
UNPACKED="$E2E_DIR/ダウンロード フォルダ/ぽむらんセーバー"
mkdir -p "$(dirname "$UNPACKED")"
cp -r "$SOURCE" "$UNPACKED"

start_installer() { # <folder> -> pid of the running installer (INSTALLER_WINEDEBUG: its WINEDEBUG)
  local pid
  pid=$(WINEDEBUG=${INSTALLER_WINEDEBUG:-$WINEDEBUG} e2e_wine_bg "$1/PomuranScrSetUp.exe")
  e2e_wait_window "$TITLE" 30 >/dev/null
  echo "$pid"
}

# ---- the window; cancelling and closing copy nothing ----

pid=$(start_installer "$UNPACKED")
# Polled rather than listed once: on a busy machine the window found visible a moment ago
# can be missed by a single look while Wine is still showing it.
form=$(e2e_wininfo wait --title "$TITLE" --visible --children --timeout 30)
e2e_log "$(printf '%s\n' "$form" | head -n 1)"
form_line=$(printf '%s\n' "$form" | head -n 1)
window_looks_right() {
  local style client pos size
  client=$(e2e_field "$form_line" client)
  style=$(( $(e2e_field "$form_line" style) ))
  # The design's 319 x 122 is the least; it grows only where a caption needs more room.
  [ "${client%x*}" -ge 319 ] && [ "${client#*x}" -ge 122 ] || { echo "client $client"; return 1; }
  # A single fixed border: caption, system menu and minimise box; no sizing frame, no maximise.
  (( style & 0x00C00000 )) && (( style & 0x00080000 )) && (( style & 0x00020000 )) || { echo "style $style"; return 1; }
  (( style & 0x00040000 )) && { echo "sizable"; return 1; }
  (( style & 0x00010000 )) && { echo "maximise box"; return 1; }
  # Centred on the 1024 x 768 desktop.
  local rect l t r b
  rect=$(e2e_field "$form_line" rect)
  IFS=, read -r l t r b <<<"$rect"
  [ $(( (l + r) / 2 - 512 )) -ge -1 ] && [ $(( (l + r) / 2 - 512 )) -le 1 ] || { echo "not centred: $rect"; return 1; }
  [ $(( (t + b) / 2 - 384 )) -ge -1 ] && [ $(( (t + b) / 2 - 384 )) -le 1 ] || { echo "not centred: $rect"; return 1; }
  # The buttons with their captions, alike in size (81 x 33 or more), in order on one row with
  # the design's gap of 31 pixels.
  local inst cancel size
  inst=$(printf '%s\n' "$form" | grep 'title="インストール"') || { echo "no インストール"; return 1; }
  cancel=$(printf '%s\n' "$form" | grep 'title="キャンセル"') || { echo "no キャンセル"; return 1; }
  size=$(e2e_field "$inst" size)
  [ "$(e2e_field "$cancel" size)" = "$size" ] && [ "${size%x*}" -ge 81 ] && [ "${size#*x}" -ge 33 ] ||
    { echo "button sizes $size $(e2e_field "$cancel" size)"; return 1; }
  local cl ct
  IFS=, read -r cl ct _ _ <<<"$(e2e_field "$inst" rect)"
  local il=$cl it=$ct
  IFS=, read -r cl ct _ _ <<<"$(e2e_field "$cancel" rect)"
  [ $((cl - il)) = $(( ${size%x*} + 31 )) ] && [ $((ct - it)) = 0 ] || { echo "button places"; return 1; }
}
e2e_check "window: caption, 319 x 122 client area or more, fixed border, centred, two buttons" window_looks_right

# client_origin <window line>: the client area's top-left on the screen (a fixed border is as
# wide on every side, and the caption bar is above the client area).
client_origin() {
  local l t r b client border
  IFS=, read -r l t r b <<<"$(e2e_field "$1" rect)"
  client=$(e2e_field "$1" client)
  border=$(( (r - l - ${client%x*}) / 2 ))
  echo "$((l + border)) $((b - border - ${client#*x}))"
}

# fits <dpi> <button caption height> <screenshot> <window listing>: through the driver, both
# buttons and the painted label inside the client area, clear of its edges, their captions
# with margins; in the screenshot, the label's white text clear of the window's edges.
fits() {
  local dpi=$1 height=$2 shot=$3 listing=$4 layout cx cy client inst top ink
  layout=$(e2e_wine "$E2E_PROGRAMS/dialog_driver.exe" layout "$TITLE" "$height" | tr -d '\r')
  echo "$layout"
  [[ $layout =~ ^client=[0-9]+x[0-9]+\ children=2\ painted=1\ outside=0\ clipped=0$ ]] || return 1
  read -r cx cy <<<"$(client_origin "$(printf '%s\n' "$listing" | head -n 1)")"
  client=$(e2e_field "$(printf '%s\n' "$listing" | head -n 1)" client)
  inst=$(printf '%s\n' "$listing" | grep 'title="インストール"')
  IFS=, read -r _ top _ _ <<<"$(e2e_field "$inst" rect)"
  # The white ink above the buttons, as WxH+X+Y inside the client area.
  ink=$(convert "$E2E_DIR/$shot" -crop "${client%x*}x$((top - cy))+$cx+$cy" +repage -fill black +opaque white \
    -format '%@' info: 2>/dev/null)
  echo "label ink $ink in ${client}"
  local w h x y margin=$(( 2 * dpi / 96 ))
  IFS='x+' read -r w h x y <<<"$ink"
  [ -n "$y" ] && [ "$w" -gt $((100 * dpi / 96)) ] || { echo "no label text found"; return 1; }
  [ "$x" -ge "$margin" ] && [ $((x + w)) -le $(( ${client%x*} - margin )) ] && [ "$y" -ge "$margin" ]
}
e2e_check "the application window titled \"$APP_TITLE\" carries the taskbar button" \
  bash -c "printf '%s\n' \"\$1\" | grep -q 'taskbar=1'" _ "$(e2e_wininfo list --title "$APP_TITLE")"

window_colours() {
  local l t w h
  IFS=, read -r l t _ _ <<<"$(e2e_field "$(printf '%s\n' "$form" | grep 'title="インストール"')" rect)"
  [ -n "$l" ] && [ -n "$t" ] || { echo "no インストール button in the listing"; return 1; }
  IFS=x read -r w h <<<"$(e2e_field "$(printf '%s\n' "$form" | grep 'title="インストール"')" size)"
  local cx cy
  read -r cx cy <<<"$(client_origin "$form_line")"
  local background white green i
  # The first paint may still be on its way: look again for a few seconds.
  for i in $(seq 10); do
    e2e_screenshot installer-window.png
    background=$(e2e_shot_pixels installer-window.png $((cx + 300)) $((cy + 5)))
    [ "$background" = "#0000FF" ] && break
    sleep 0.5
  done
  [ "$background" = "#0000FF" ] || { echo "background $background"; return 1; }
  # Label1 is white text, the button captions green: look for such pixels in their boxes.
  white=$(convert "$E2E_DIR/installer-window.png" -crop "300x40+$((cx + 8))+$((cy + 16))" +repage \
    -fill black +opaque white -format '%[fx:mean]' info:)
  green=$(convert "$E2E_DIR/installer-window.png" -crop "$((w - 10))x$((h - 10))+$((l + 5))+$((t + 5))" +repage \
    -fill black +opaque '#008000' -format '%[fx:mean]' info:)
  python3 -c "import sys; sys.exit(0 if float('$white') > 0.02 and float('$green') > 0.005 else 1)" ||
    { echo "white share $white, green share $green"; return 1; }
}
e2e_check "window: blue client area, white label text, green button captions" window_colours
e2e_check "96 DPI: every text inside its button or the window, clear of the edges" \
  fits 96 13 installer-window.png "$form"

driver click --title "$TITLE" --button "キャンセル" >/dev/null
e2e_check "キャンセル ends the installer" e2e_wait_exit "$pid" 20
nothing_installed() {
  [ ! -e "$E2E_WINDOWS/ぽむらんセーバー.scr" ] && [ ! -e "$E2E_WINDOWS/PomuranScrData" ] && [ ! -e "$E2E_HOME/ルルカ工房" ]
}
e2e_check "cancelling copies nothing" nothing_installed

pid=$(start_installer "$UNPACKED")
e2e_wininfo close --title "$TITLE" >/dev/null
e2e_check "closing through the system menu ends the installer" e2e_wait_exit "$pid" 20
e2e_check "closing copies nothing" nothing_installed

pid=$(start_installer "$UNPACKED")
sleep 1
xdotool key Tab
xdotool key Return
e2e_check "keyboard: Tab moves to キャンセル and Enter presses it" e2e_wait_exit "$pid" 20
e2e_check "cancelling by keyboard copies nothing" nothing_installed

pid=$(start_installer "$UNPACKED")
sleep 1
xdotool key Escape
e2e_check "keyboard: Escape ends the installer" e2e_wait_exit "$pid" 20
e2e_check "Escape copies nothing" nothing_installed

# ---- moved onto a monitor of 144 DPI (WM_DPICHANGED): laid out again, in the suggested place ----

pid=$(start_installer "$UNPACKED")
form_line=$(e2e_wininfo wait --title "$TITLE" --visible --timeout 30 | head -n 1)
IFS=, read -r l t r b <<<"$(e2e_field "$form_line" rect)"
IFS=x read -r cw ch <<<"$(e2e_field "$form_line" client)"
# The frame stays as it is; the client area grows to the design at 144 DPI, 479 x 183. The
# design is the least: where a caption in the real font needs more room, the window grows
# beyond the suggested rectangle, to the right and down from its suggested corner.
suggested="$((l + 40)),$((t + 20)),$((l + 40 + r - l - cw + 479)),$((t + 20 + b - t - ch + 183))"
moved=$(driver dpi --title "$TITLE" --dpi 144 --rect "$suggested" | tr -d '\r')
e2e_log "suggested $suggested: $moved"
takes_suggested_rect() {
  local sl st sr sb ml mt mr mb
  IFS=, read -r sl st sr sb <<<"$suggested"
  IFS=, read -r ml mt mr mb <<<"$(e2e_field "$moved" rect)"
  [ "$ml,$mt" = "$sl,$st" ] && [ "$mr" -ge "$sr" ] && [ "$mb" -ge "$sb" ] ||
    { echo "suggested $suggested, took $ml,$mt,$mr,$mb"; return 1; }
}
e2e_check "144 DPI message: the window takes the suggested place, at least the suggested size" \
  takes_suggested_rect
layout=$(e2e_wine "$E2E_PROGRAMS/dialog_driver.exe" layout "$TITLE" 20 | tr -d '\r')
client_at_least() { # <layout line> <W> <H>
  [[ $1 =~ ^client=([0-9]+)x([0-9]+)\ children=2\ .*outside=0\ clipped=0$ ]] &&
    [ "${BASH_REMATCH[1]}" -ge "$2" ] && [ "${BASH_REMATCH[2]}" -ge "$3" ] || { echo "$1"; return 1; }
}
e2e_check "144 DPI message: client 479 x 183 or more, both buttons inside it, their captions in 20 px fit" \
  client_at_least "$layout" 479 183
buttons_scaled() {
  local list inst cancel size
  list=$(e2e_wininfo list --title "$TITLE" --children)
  inst=$(printf '%s\n' "$list" | grep 'title="インストール"')
  cancel=$(printf '%s\n' "$list" | grep 'title="キャンセル"')
  # 81 x 33, 31 apart in the design: at 144 DPI 122 x 50 or more, alike, 46 apart.
  size=$(e2e_field "$inst" size)
  [ "$(e2e_field "$cancel" size)" = "$size" ] && [ "${size%x*}" -ge 122 ] && [ "${size#*x}" -ge 50 ] ||
    { echo "$list"; return 1; }
  local il cl
  IFS=, read -r il _ _ _ <<<"$(e2e_field "$inst" rect)"
  IFS=, read -r cl _ _ _ <<<"$(e2e_field "$cancel" rect)"
  [ $((cl - il - ${size%x*})) = 46 ] || { echo "$list"; return 1; }
}
e2e_check "144 DPI message: the buttons are one and a half times larger and further apart" buttons_scaled
driver click --title "$TITLE" --button "キャンセル" >/dev/null
e2e_check "after the DPI change キャンセル still ends the installer" e2e_wait_exit "$pid" 20

# ---- a first installation ----

# Sets MESSAGE to the message box text and LAST_PID to the installer's process. Called
# directly, not in $(...), so that both reach the script.
install_and_read_message() { # <folder>
  LAST_PID=$(start_installer "$1")
  driver click --title "$TITLE" --button "インストール" >/dev/null
  MESSAGE=$(driver message --title "$APP_TITLE" --timeout 30 | tr -d '\r')
}

close_notepad() {
  e2e_wininfo close --exe notepad.exe >/dev/null 2>&1
  e2e_wininfo wait --exe notepad.exe --gone --timeout 20 >/dev/null 2>&1
}

help_text_opened() { # a Notepad window on ReadMe.txt (its title shows the file once loaded)
  local list i
  for i in $(seq 40); do
    list=$(e2e_wininfo list --exe notepad.exe --visible 2>/dev/null)
    if printf '%s\n' "$list" | grep -q 'title="ReadMe'; then close_notepad; return 0; fi
    sleep 0.5
  done
  echo "$list"
  close_notepad
  return 1
}

no_help_text_opened() { # nothing opens within a few seconds
  sleep 3
  if e2e_wininfo list --exe notepad.exe --visible; then close_notepad; return 1; fi
}

installed_byte_for_byte() { # <delivery folder>
  local from=$1 f
  cmp "$from/ぽむらんセーバー.scr" "$E2E_WINDOWS/ぽむらんセーバー.scr" || return 1
  cmp "$from/ReadMe.txt" "$E2E_WINDOWS/PomuranScrData/ReadMe.txt" || return 1
  for f in "${DATA_FILES[@]}"; do cmp "$from/PomuranScrData/$f" "$E2E_WINDOWS/PomuranScrData/$f" || return 1; done
  [ ! -e "$E2E_WINDOWS/PomuranScrData/追加問題.txt" ] || { echo "template copied into the Windows folder"; return 1; }
}

# The installer runs as the user who started it and, for the Windows folder and the
# machine's registry, starts a copy of itself through "runas" with the private switch
# /machine-install and waits for it (Wine has no UAC: the copy simply starts). Wine's
# process trace of this run shows what it started.
INSTALLER_WINEDEBUG=+process install_and_read_message "$UNPACKED"
message=$MESSAGE
e2e_check "first installation: success message" test "$message" = "$INSTALLED"
started_machine_part() { # <pid> <program file name> <switch>: started exactly once, by that process tree
  local started
  started=$(grep -a 'CreateProcessInternalW' "$E2E_DIR/logs/bg-$1.err" | grep -a -c -F "$2\\\" $3\"")
  [ "$started" = 1 ] || { grep -a 'CreateProcessInternalW' "$E2E_DIR/logs/bg-$1.err"; return 1; }
}
e2e_check "the installer started its elevated copy (PomuranScrSetUp.exe /machine-install) once" \
  started_machine_part "$LAST_PID" PomuranScrSetUp.exe /machine-install
e2e_check "the help text beside the installer opens in Notepad" help_text_opened
e2e_check "the installer ends after its message" e2e_wait_exit "$LAST_PID" 20
e2e_check "program, sounds, pictures and help text are in the Windows folder, byte for byte" \
  installed_byte_for_byte "$UNPACKED"
e2e_check "both levels of the per-user folder are made and hold the template" \
  cmp "$UNPACKED/PomuranScrData/追加問題.txt" "$E2E_USERDATA/追加問題.txt"

# ---- a second installation keeps the user's idioms ----

printf '%s\r\n' "my own idioms" >"$E2E_USERDATA/追加問題.txt"
cp "$E2E_USERDATA/追加問題.txt" "$E2E_DIR/users-idioms.txt"
echo "damaged" >"$E2E_WINDOWS/PomuranScrData/Seikai.wav"
echo "damaged" >"$E2E_WINDOWS/ぽむらんセーバー.scr"
install_and_read_message "$UNPACKED"
message=$MESSAGE
e2e_check "second installation: success message" test "$message" = "$INSTALLED"
help_text_opened >/dev/null 2>&1
e2e_wait_exit "$LAST_PID" 20 >/dev/null
e2e_check "second installation overwrites the program and the data files" installed_byte_for_byte "$UNPACKED"
e2e_check "second installation keeps the user's 追加問題.txt" \
  cmp "$E2E_DIR/users-idioms.txt" "$E2E_USERDATA/追加問題.txt"

# ---- the installed screen saver starts from the Windows folder ----

scr=$(e2e_wine_bg "$E2E_WINDOWS/ぽむらんセーバー.scr" /s)
covers_display() {
  local line
  line=$(e2e_wininfo wait --exe "ぽむらんセーバー.scr" --visible --timeout 30) || { echo "$line"; return 1; }
  line=$(printf '%s\n' "$line" | grep "size=${E2E_WIDTH}x${E2E_HEIGHT}" | head -n 1)
  [ -n "$line" ] && [ "$(e2e_field "$line" pos)" = 0,0 ]
}
e2e_check "the installed screen saver shows a window covering the display" covers_display
e2e_screenshot installed-screen.png
e2e_kill "$scr"

# ---- the elevated copy's part alone ----

# Run by itself, as the administrator's process: the program, the data files, the kept
# installer and the product's entry, and nothing in the user's folder; it ends by itself (a
# window or message box of its own would hold it until the time-out). So the template in
# the user's folder above came from the process the user started.
rm -rf "$E2E_WINDOWS/PomuranScrData" "$E2E_HOME/ルルカ工房" "$E2E_WINDOWS/ぽむらんセーバー.scr"
"$E2E_WINE" reg delete "$UNINSTALL_KEY" /f >/dev/null 2>&1
e2e_check "the elevated copy's part alone (/machine-install) ends with exit code 0" \
  e2e_wine "$UNPACKED/PomuranScrSetUp.exe" /machine-install
e2e_check "it copies the program and the data files into the Windows folder" installed_byte_for_byte "$UNPACKED"
e2e_check "it keeps the installer and lists the product" \
  bash -c 'cmp "$1" "$2" && "$3" reg query "$4" >/dev/null 2>&1' _ "$UNPACKED/PomuranScrSetUp.exe" \
  "$E2E_WINDOWS/PomuranScrData/PomuranScrSetUp.exe" "$E2E_WINE" "$UNINSTALL_KEY"
e2e_check "it makes nothing in the user's documents folder" test ! -e "$E2E_HOME/ルルカ工房"

# ---- from a folder without PomuranScrData ----

rm -rf "$E2E_WINDOWS/PomuranScrData" "$E2E_HOME/ルルカ工房" "$E2E_WINDOWS/ぽむらんセーバー.scr"
BARE="$E2E_DIR/データなし/ぽむらんセーバー"
mkdir -p "$BARE"
cp "$UNPACKED/PomuranScrSetUp.exe" "$UNPACKED/ぽむらんセーバー.scr" "$UNPACKED/ReadMe.txt" "$BARE/"
install_and_read_message "$BARE"
message=$MESSAGE
e2e_check "without PomuranScrData: success message" test "$message" = "$INSTALLED"
e2e_check "without PomuranScrData: the help text still opens" help_text_opened
e2e_wait_exit "$LAST_PID" 20 >/dev/null
no_data_files() {
  cmp "$BARE/ぽむらんセーバー.scr" "$E2E_WINDOWS/ぽむらんセーバー.scr" || return 1
  # The help text, and the installer's copy for the uninstall command.
  [ "$(ls "$E2E_WINDOWS/PomuranScrData" | tr '\n' ' ')" = "PomuranScrSetUp.exe ReadMe.txt " ] ||
    { ls "$E2E_WINDOWS/PomuranScrData"; return 1; }
  [ -d "$E2E_USERDATA" ] && [ -z "$(ls "$E2E_USERDATA")" ]
}
e2e_check "without PomuranScrData: program, help text and installer copied, no data files, empty user folder" \
  no_data_files

# ---- the program copy fails ----

close_notepad
rm -f "$E2E_WINDOWS/ぽむらんセーバー.scr"
mkdir "$E2E_WINDOWS/ぽむらんセーバー.scr"
install_and_read_message "$UNPACKED"
message=$MESSAGE
e2e_check "a folder in place of the program file: failure message" test "$message" = "$FAILED"
e2e_check "after a failure the installer ends" e2e_wait_exit "$LAST_PID" 20
e2e_check "after a failure no help text opens" no_help_text_opened
e2e_check "files copied before the failed program copy stay in place" \
  cmp "$UNPACKED/PomuranScrData/Seikai.wav" "$E2E_WINDOWS/PomuranScrData/Seikai.wav"
rmdir "$E2E_WINDOWS/ぽむらんセーバー.scr"

# ---- a delivery file that is not the one the installer was built with ----

# The elevated copy checks every file against the digests built into the installer: a sound
# changed after unpacking installs nothing, not even the files that are as shipped.
CHANGED="$E2E_DIR/変更/ぽむらんセーバー"
mkdir -p "$CHANGED"
cp -r "$UNPACKED/." "$CHANGED/"
printf 'changed' >>"$CHANGED/PomuranScrData/Seikai.wav"
rm -rf "$E2E_WINDOWS/PomuranScrData" "$E2E_HOME/ルルカ工房" "$E2E_WINDOWS/ぽむらんセーバー.scr"
"$E2E_WINE" reg delete "$UNINSTALL_KEY" /f >/dev/null 2>&1
install_and_read_message "$CHANGED"
message=$MESSAGE
e2e_log "changed delivery: $message"
e2e_check "a changed data file: the installer says the files are not as shipped" \
  bash -c 'grep -q "^ぽむらんセーバーのファイルが配布されたときのものと違います。" <<<"$1" && grep -q "何もインストールしませんでした。" <<<"$1"' _ "$message"
e2e_check "a changed data file: the installer ends" e2e_wait_exit "$LAST_PID" 20
e2e_check "a changed data file: nothing is installed or listed, not even the template" \
  bash -c '[ ! -e "$1/ぽむらんセーバー.scr" ] && [ ! -e "$1/PomuranScrData" ] && [ ! -e "$2" ] && ! "$3" reg query "$4" >/dev/null 2>&1' \
  _ "$E2E_WINDOWS" "$E2E_HOME/ルルカ工房" "$E2E_WINE" "$UNINSTALL_KEY"

# ---- no right to write into the Windows folder ----

# Root may write anywhere, so the folder is made immutable instead: no file can be made in it.
# chattr comes with e2fsprogs (scripts/setup.sh installs it); without it this is a failure.
"$E2E_WINE" reg delete "$UNINSTALL_KEY" /f >/dev/null 2>&1
if chattr +i "$E2E_WINDOWS" 2>"$E2E_DIR/logs/chattr.log"; then
  install_and_read_message "$UNPACKED"
  message=$MESSAGE
  chattr -i "$E2E_WINDOWS"
  e2e_check "a Windows folder without write rights: failure message" test "$message" = "$FAILED"
  e2e_check "after that failure the installer ends" e2e_wait_exit "$LAST_PID" 20
  e2e_check "and nothing is listed as installed" \
    bash -c '! "$1" reg query "$2" >/dev/null 2>&1' _ "$E2E_WINE" "$UNINSTALL_KEY"
else
  e2e_fail "the Windows folder can be made read-only (chattr +i) for the check without write rights" \
    "$(cat "$E2E_DIR/logs/chattr.log")"
fi

# ---- the list of installed programs and the uninstall command ----

# The Windows folder as names only (Wine itself writes into some of its files).
windows_listing() { (cd "$E2E_WINDOWS" && find . | LC_ALL=C sort); }
user_files() { (cd "$E2E_HOME/ルルカ工房" && find . -type f -exec md5sum {} + | LC_ALL=C sort); }

rm -rf "$E2E_WINDOWS/PomuranScrData" "$E2E_WINDOWS/ぽむらんセーバー.scr"
windows_before=$(windows_listing)
install_and_read_message "$UNPACKED"
message=$MESSAGE
e2e_check "installation for the uninstall checks: success message" test "$message" = "$INSTALLED"
help_text_opened >/dev/null 2>&1
e2e_wait_exit "$LAST_PID" 20 >/dev/null

WIN_FOLDER=$(reg_value 'HKLM\Software\Microsoft\Windows NT\CurrentVersion' SystemRoot)
KEPT="$WIN_FOLDER\\PomuranScrData\\PomuranScrSetUp.exe"
listed_as_installed() {
  local want got
  for want in "DisplayName=ぽむらんセーバー" "Publisher=ルルカ工房" "DisplayVersion=$VERSION" \
      "DisplayIcon=$KEPT,0" "UninstallString=\"$KEPT\" /uninstall" "NoModify=0x1" "NoRepair=0x1"; do
    got=$(reg_value "$UNINSTALL_KEY" "${want%%=*}")
    [ "$got" = "${want#*=}" ] || { echo "${want%%=*}: got '$got', want '${want#*=}'"; return 1; }
  done
  got=$(reg_value "$UNINSTALL_KEY" EstimatedSize)
  [ $((got)) -gt 1000 ] || { echo "EstimatedSize $got KB"; return 1; }
}
e2e_check "the product is in the list of installed programs (reg query)" listed_as_installed
e2e_check "the installer keeps a copy of itself for the uninstall command" \
  cmp "$UNPACKED/PomuranScrSetUp.exe" "$E2E_WINDOWS/PomuranScrData/PomuranScrSetUp.exe"

# The user chose this screen saver and has settings and idioms of their own.
"$E2E_WINE" reg add "$DESKTOP_KEY" /v SCRNSAVE.EXE /d "$WIN_FOLDER\\ぽむらんセーバー.scr" /f >/dev/null 2>&1
printf '[Settei]\r\nSound=0\r\n' >"$E2E_USERDATA/Settei.ini"
printf '%s\r\n' "my own idioms" >"$E2E_USERDATA/追加問題.txt"
users_before=$(user_files)

# The list of installed programs runs the kept copy in the Windows folder's data folder. It
# asks as the user and elevates its own file where it lies (never a copy in the user's temp
# folder, which any program of the user could replace); first the user says no.
uninstaller_gone() { e2e_wininfo wait --exe PomuranScrSetUp.exe --gone --timeout 20 >/dev/null; }
pid=$(e2e_wine_bg "$E2E_WINDOWS/PomuranScrData/PomuranScrSetUp.exe" /uninstall)
question=$(driver message --title "$APP_TITLE" --timeout 30 --answer no | tr -d '\r')
e2e_check "the uninstall command asks first" bash -c 'grep -q "アンインストールしますか" <<<"$1"' _ "$question"
e2e_check "its question says the user's data folder stays" \
  bash -c 'grep -q "データフォルダー（設定、書体、追加した四字熟語）は削除しません" <<<"$1" && grep -q "PomuRanScrData" <<<"$1"' _ "$question"
ended_with() { # <pid> <exit code>
  local code=0
  e2e_wait_exit "$1" 20 || code=$?
  [ "$code" = "$2" ] || { echo "exit code $code"; return 1; }
}
e2e_check "answering no ends it (exit code 1)" ended_with "$pid" 1
e2e_check "answering no removes nothing" \
  bash -c '[ -f "$1/ぽむらんセーバー.scr" ] && "$2" reg query "$3" >/dev/null 2>&1' _ "$E2E_WINDOWS" "$E2E_WINE" "$UNINSTALL_KEY"

# Then yes. Wine's process trace shows the elevated copy started from the data folder.
pid=$(WINEDEBUG=+process e2e_wine_bg "$E2E_WINDOWS/PomuranScrData/PomuranScrSetUp.exe" /uninstall)
driver message --title "$APP_TITLE" --timeout 30 --answer yes >/dev/null
report=$(driver message --title "$APP_TITLE" --timeout 30 | tr -d '\r')
e2e_log "report: $report"
e2e_check "the uninstall reports success" bash -c 'grep -q "^ぽむらんセーバーをアンインストールしました。" <<<"$1"' _ "$report"
e2e_check "the report leaves the kept copy and its folder to the next start of Windows" \
  bash -c 'grep -q "次回起動時に削除されます。" <<<"$1" && grep -qF "PomuranScrData\\PomuranScrSetUp.exe" <<<"$1"' _ "$report"
e2e_check "the uninstall ends after its report" uninstaller_gone
e2e_check "the kept copy started its elevated copy from the data folder (PomuranScrData\\PomuranScrSetUp.exe /machine-uninstall) once" \
  started_machine_part "$pid" 'PomuranScrData\\PomuranScrSetUp.exe' /machine-uninstall
no_temporary_copy() {
  local copies
  copies=$(grep -a 'CreateProcessInternalW' "$E2E_DIR/logs/bg-$pid.err" | grep -a -c -i 'temp')
  [ "$copies" = 0 ] || { grep -a 'CreateProcessInternalW' "$E2E_DIR/logs/bg-$pid.err"; return 1; }
  ! find "$WINEPREFIX/drive_c/users" -iname 'PomuranScr*.exe' | grep .
}
e2e_check "no copy of the uninstaller in the temp folder is made or started" no_temporary_copy
# Windows removes the running kept copy and the data folder at its next start: so does Wine's.
"$E2E_WINE64" wineboot -r >>"$E2E_DIR/logs/wineboot.log" 2>&1
windows_unchanged() {
  local now
  now=$(windows_listing)
  [ "$now" = "$windows_before" ] || { diff <(echo "$windows_before") <(echo "$now"); return 1; }
}
e2e_check "the Windows folder is as it was before the installation" windows_unchanged
e2e_check "the product's entry is gone (reg query)" \
  bash -c '! "$1" reg query "$2" >/dev/null 2>&1' _ "$E2E_WINE" "$UNINSTALL_KEY"
e2e_check "the user's choice of this screen saver is cleared (reg query)" \
  bash -c '! "$1" reg query "$2" /v SCRNSAVE.EXE >/dev/null 2>&1' _ "$E2E_WINE" "$DESKTOP_KEY"
e2e_check "the user's settings and idioms are untouched" test "$(user_files)" = "$users_before"

# A partial installation: only the program is there, and a picture of the user's own lies in
# the data folder. The program goes, the user's picture and so its folder stay, and the
# report names the folder.
mkdir -p "$E2E_WINDOWS/PomuranScrData"
cp "$UNPACKED/ぽむらんセーバー.scr" "$UNPACKED/PomuranScrSetUp.exe" "$E2E_WINDOWS/"
cp "$UNPACKED/PomuranScrData/Haikei.bmp" "$E2E_WINDOWS/PomuranScrData/mine.bmp"
pid=$(e2e_wine_bg "$E2E_WINDOWS/PomuranScrSetUp.exe" /uninstall)
driver message --title "$APP_TITLE" --timeout 30 --answer yes >/dev/null
report=$(driver message --title "$APP_TITLE" --timeout 30 | tr -d '\r')
e2e_log "report: $report"
e2e_check "after a partial installation: the report names what it could not remove" \
  bash -c 'grep -q "削除できませんでした" <<<"$1" && grep -q "PomuranScrData" <<<"$1"' _ "$report"
e2e_check "after a partial installation: the program is removed, the user's picture stays" \
  bash -c '[ ! -e "$1/ぽむらんセーバー.scr" ] && [ -f "$1/PomuranScrData/mine.bmp" ]' _ "$E2E_WINDOWS"
e2e_wait_exit "$pid" 20 >/dev/null

# ---- at 150 % and 200 %: the window and its buttons 1.5 and 2 times larger, or more ----

# scaled_window <dpi> <button caption height> <least client WxH>
scaled_window() {
  local dpi=$1 height=$2 least=$3 listing client
  e2e_set_dpi "$dpi" || e2e_fail "LogPixels $dpi set"
  pid=$(start_installer "$UNPACKED")
  listing=$(e2e_wininfo wait --title "$TITLE" --visible --children --timeout 30)
  sleep 1
  e2e_screenshot "installer-$dpi.png"
  client=$(e2e_field "$(printf '%s\n' "$listing" | head -n 1)" client)
  e2e_log "$dpi DPI: client $client"
  e2e_check "$dpi DPI: client area at least $least" \
    bash -c '[ "${1%x*}" -ge "${2%x*}" ] && [ "${1#*x}" -ge "${2#*x}" ]' _ "$client" "$least"
  e2e_check "$dpi DPI: every text inside its button or the window, clear of the edges" \
    fits "$dpi" "$height" "installer-$dpi.png" "$listing"
  driver click --title "$TITLE" --button "キャンセル" >/dev/null
  e2e_check "$dpi DPI: キャンセル ends the installer" e2e_wait_exit "$pid" 20
}
# The buttons' captions are bold Gothic of 13 pixels at 96 DPI: 20 at 144, 26 at 192.
scaled_window 144 20 479x183
scaled_window 192 26 638x244

e2e_end
