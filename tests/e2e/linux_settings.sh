#!/usr/bin/env bash
# The Linux settings dialog (pomuran-saver --settings, GTK) under Xvfb, driven as a user
# would (tests/e2e/linux/settings_driver.py: the controls through GTK's accessibility, GTK's
# choosers by keys), with a user folder, songs and pictures whose paths hold blanks and
# Japanese characters. Every setting goes to Settei.ini (in Shift_JIS, as on Windows) and is
# read back by the hack itself (--print-settings prints what the play reads at its start);
# the dialog shows the stored values when opened again. The added idioms are edited once in
# $VISUAL (waited for) and once through xdg-open, whose editor saves after it has ended. At
# Xft.dpi 192 the dialog is laid out at twice its size and still works.
#
#   E2E_ARCH=linux tests/e2e/run_all.sh linux_settings
# e2e-arch: linux
source "$(dirname "$0")/hack_lib.sh"
e2e_hack_begin linux_settings 1280x1024
SAVER=$POMU_HACK
e2e_need "$SAVER" "$POMU_BUILD/pomuran-saver-settings"

export XDG_CONFIG_HOME="$E2E_DIR/ユーザー 設定" LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
mkdir -p "$XDG_CONFIG_HOME"
USERDATA="$XDG_CONFIG_HOME/pomuran-saver"
INI="$USERDATA/Settei.ini"
# No theme or accessibility settings of the machine's user.
export GTK_THEME=Adwaita NO_AT_BRIDGE=0 GTK_A11Y=atk

MUSIC="$E2E_DIR/曲 フォルダ"
mkdir -p "$MUSIC"
# A MIDI file of one empty track: the folder check looks for songs by name.
printf 'MThd\0\0\0\6\0\0\0\1\0\140MTrk\0\0\0\4\0\377\57\0' >"$MUSIC/song one.mid"
PICTURE="$E2E_DIR/私の 絵.jpg"
cp "$E2E_REPO/assets/PomuranScrData/Haikei1.jpg" "$PICTURE"

# The editors: $VISUAL writes two idioms after the template's fifteen lines of explanation
# and ends; the second round's xdg-open starts an editor that saves a second later, with
# every idiom removed, and ends at once.
TEMPLATE="$E2E_REPO/assets/PomuranScrData/追加問題.txt"
cat >"$E2E_DIR/editor.sh" <<EOF
#!/bin/sh
head -n 15 "$TEMPLATE" >"\$1.new"
printf '一期一会\r\n一生に一度だけの機会。\r\nいちごいちえ\r\n温故知新\r\n昔のことから新しい知識を得ること。\r\nおんこちしん\r\n' |
  iconv -f UTF-8 -t CP932 >>"\$1.new"
mv "\$1.new" "\$1"
EOF
mkdir -p "$E2E_DIR/bin"
cat >"$E2E_DIR/bin/xdg-open" <<EOF
#!/bin/sh
( sleep 1; head -n 15 "$TEMPLATE" >"\$1" ) >/dev/null 2>&1 &
exit 0
EOF
chmod +x "$E2E_DIR/editor.sh" "$E2E_DIR/bin/xdg-open"

settings() { "$SAVER" --print-settings; }
# setting_is <key> <value>: the hack reads that value.
setting_is() {
  local got
  got=$(settings | sed -n "s/^$1=//p")
  [ "$got" = "$2" ] || { echo "$1: expected '$2', got '$got'"; settings; return 1; }
}
# ini_has <line>: Settei.ini, read as Shift_JIS, holds the line.
ini_has() { iconv -f CP932 -t UTF-8 "$INI" | tr -d '\r' | grep -qxF "$1" || { iconv -f CP932 -t UTF-8 "$INI"; return 1; }; }

drive() {
  timeout -k 5 240 dbus-run-session -- /usr/bin/python3 -u "$E2E_REPO/tests/e2e/linux/settings_driver.py" "$SAVER" "$@" \
    2> >(grep -v -e 'dbus-daemon' -e 'SpiRegistry' >>"$E2E_DIR/logs/driver.err")
}

# ---- first round: every setting changed once ----
out=$(VISUAL="$E2E_DIR/editor.sh" drive first "$PICTURE" "$MUSIC/song one.mid")
echo "$out"
E2E_PASSED=$((E2E_PASSED + $(grep -c '^ok - ' <<<"$out")))
E2E_FAILED=$((E2E_FAILED + $(grep -c '^FAIL - ' <<<"$out")))

e2e_check "Settei.ini is Shift_JIS with the song's Japanese path" ini_has "Name=$MUSIC/song one.mid"
e2e_check "the hack reads the meaning shown from the start" setting_is ImiHyoji 1
e2e_check "the hack reads sound off" setting_is Sound 0
e2e_check "the hack reads the added picture after the two shipped ones" setting_is Picture2 "$PICTURE"
e2e_check "the hack reads the one song" setting_is MusicFile "$MUSIC/song one.mid"
e2e_check "the hack plays music" setting_is BgmOn 1
e2e_check "the hack reads the chosen face" setting_is FontName "Noto Serif CJK JP"
e2e_check "the hack reads the face's bold style from record.dat" setting_is FontStyle 1
e2e_check "the hack reads speed 8 (1200 ms a step)" setting_is FallIntervalMs 1200
e2e_check "the hack reads the two added idioms" setting_is AddedIdioms 2
e2e_check "the hack puts the added idioms first" setting_is PriorityActive 1
e2e_check "the hack shows the background" setting_is NoShow 0

# ---- second round: the stored values shown; random songs, no background, xdg-open ----
mkdir -p "$E2E_DIR/空の フォルダ"
out=$(unset VISUAL; PATH="$E2E_DIR/bin:$PATH" drive second "$MUSIC" "$E2E_DIR/空の フォルダ")
echo "$out"
E2E_PASSED=$((E2E_PASSED + $(grep -c '^ok - ' <<<"$out")))
E2E_FAILED=$((E2E_FAILED + $(grep -c '^FAIL - ' <<<"$out")))

e2e_check "the hack reads random songs of the folder" setting_is MusicFolder "$MUSIC"
e2e_check "the hack reads no background" setting_is NoShow 1
e2e_check "the hack reads the emptied idiom file" setting_is AddedIdioms 0
e2e_check "the hack no longer puts added idioms first" setting_is PriorityActive 0
e2e_check "Settei.ini keeps the priority off" ini_has "Yusen=0"

# ---- at 200 %: Xft.dpi 192 lays the 498 x 437 design out at twice its size ----
# The server forgets its resources when its last client leaves: one stays connected.
(xprop -root -spy >/dev/null 2>&1 & echo $! >"$E2E_DIR/.spy.pid")
echo 'Xft.dpi: 192' | xrdb -nocpp -merge
out=$(drive scaled 994 872)
kill "$(cat "$E2E_DIR/.spy.pid")" 2>/dev/null
echo "$out"
E2E_PASSED=$((E2E_PASSED + $(grep -c '^ok - ' <<<"$out")))
E2E_FAILED=$((E2E_FAILED + $(grep -c '^FAIL - ' <<<"$out")))
e2e_check "the hack reads the sound turned on again at 200 %" setting_is Sound 1
e2e_end
