#!/usr/bin/env bash
# The background music player on the real MCI under Wine. MIDI cannot be heard here, so the
# test reads the MCI command strings from Wine's "+mci" trace:
#   - random songs from a folder tree: one of the ".mid" songs (never the ".MID" one) is opened
#     under the alias FILE and played, the status is asked every second and answered "playing",
#     the song's path is shown top left on silver, and the close sends "stop FILE";
#   - a single song that does not exist: nothing is opened and nothing is stopped.
# No message box may appear in either run.
#
#   tests/e2e/sound_music.sh        (POMU_WIN64_BUILD names the x86_64 build, default build/win64)
source "$(dirname "$0")/lib.sh"

e2e_begin sound_music 1024x768
e2e_need "$POMU_SCR" "$E2E_PROGRAMS/wininfo.exe"
mkdir -p "$E2E_USERDATA" "$E2E_DIR/曲 集/sub"

# A tiny valid MIDI file (one note) under three names.
python3 - "$E2E_DIR/曲 集" <<'EOF'
import struct, sys
track = bytes([0, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0, 0xFF, 0x2F, 0])
song = b'MThd' + struct.pack('>IHHH', 6, 0, 1, 96) + b'MTrk' + struct.pack('>I', len(track)) + track
for name in ('a.mid', 'sub/b.mid', 'C.MID'):
    open(sys.argv[1] + '/' + name, 'wb').write(song)
EOF

# Settei.ini in Shift-JIS with CR LF, as the settings dialog writes it: the [BGM] lines given.
write_settings() {
  printf '%s\r\n' '[Settei]' 'Sound=0' '[BGM]' "$@" | iconv -f UTF-8 -t CP932 >"$E2E_USERDATA/Settei.ini"
}

# Runs the screen for $1 seconds with the MCI trace on; the trace goes to logs/mci-$2.txt.
run_screen() {
  local seconds=$1 tag=$2 pid rc
  pid=$(WINEDEBUG=+mci e2e_wine_bg "$POMU_SCR" /s)
  if ! e2e_wait_window TPomuranScrForm 30 >/dev/null; then
    e2e_kill "$pid"
    return 90
  fi
  sleep "$seconds"
  e2e_screenshot "screen-$tag.png"
  e2e_wininfo list --class '#32770' --visible >"$E2E_DIR/logs/boxes-$tag.txt" 2>&1
  xdotool key shift
  e2e_wait_exit "$pid" 30
  rc=$?
  grep -a 'trace:mci:mci' "$E2E_DIR/logs/bg-$pid.err" >"$E2E_DIR/logs/mci-$tag.txt"
  return $rc
}

traced() { grep -aqF -- "$2" "$E2E_DIR/logs/mci-$1.txt"; }
untraced() { ! traced "$@"; }
no_message_box() { ! grep -q 'hwnd=' "$E2E_DIR/logs/boxes-$1.txt"; }
# More than a tenth of the strip where the song's name is shown is silver.
silver_strip() {
  /usr/bin/python3 - "$E2E_DIR/screen-$1.png" <<'EOF'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert('RGB').crop((3, 3, 400, 18))
px = list(im.getdata())
silver = sum(1 for r, g, b in px if abs(r - 192) < 12 and abs(g - 192) < 12 and abs(b - 192) < 12)
sys.exit(0 if silver * 10 > len(px) else 1)
EOF
}

folder=$(e2e_winpath "$E2E_DIR/曲 集")
write_settings "Random=1" "Folda=$folder"
run_screen 4 random
rc=$?
e2e_check "random songs: the screen runs and ends normally (exit $rc)" test "$rc" = 0
e2e_check "a song of the tree is opened under the alias FILE" \
  grep -aqE 'mciSendStringW \(L"open \\"Z:.*\\\\(a|sub\\\\b)\.mid\\" alias FILE"' "$E2E_DIR/logs/mci-random.txt"
e2e_check "the upper-case .MID file is no song" untraced random 'C.MID'
e2e_check "the song is played" traced random 'mciSendStringW (L"play FILE"'
e2e_check "the status is asked with a 16-character buffer and answered \"playing\"" \
  bash -c "grep -aq 'L\"status FILE mode\", [0-9A-F]*, 16,' '$E2E_DIR/logs/mci-random.txt' &&
           grep -aq '(L\"playing\")' '$E2E_DIR/logs/mci-random.txt'"
e2e_check "the close stops the song through mciExecute" traced random 'mciExecute (stop FILE)'
e2e_check "the song's path is shown on silver top left" silver_strip random
e2e_check "random songs: no message box" no_message_box random

write_settings "Single=1" "Name=$(e2e_winpath "$E2E_DIR/無い.mid")"
run_screen 3 missing
rc=$?
e2e_check "missing song: the screen runs and ends normally (exit $rc)" test "$rc" = 0
e2e_check "missing song: nothing is opened" untraced missing 'L"open \"'
e2e_check "missing song: nothing is stopped" untraced missing 'mciExecute'
e2e_check "missing song: no message box" no_message_box missing
e2e_end
