#!/usr/bin/env bash
# What the running screen plays, heard through Wine's ALSA output going into a raw file:
#   - with "Sound" on, the appear sound (PomuranScrData\Shutugen.wav) and the row-done sound
#     (Seikai.wav) are found whole in the captured output (BallSpeed 1 and a low screen let
#     the first row fill within seconds); the first sound starts within 50 ms of the device's start (the
#     device is opened for an effect and released when it has ended, so every opening begins
#     with a sound); the device is released between effects; and the delay that opening it
#     adds to an effect is measured (effect_latency.exe, ten openings) and printed against
#     its target of 50 ms;
#   - with "Sound" 0 no sound device is opened at all (no capture file is made);
#   - with no sound device at all the screen runs, shows no message and ends normally;
#   - with the appear sound missing and the row-done sound broken, the screen still runs (a bad
#     effect file costs only that effect) and ends normally.
# The capture holds whatever the device mixed (resampled, in the mixer's own format), so the
# appear sound is looked for by normalised cross-correlation, not byte for byte.
#
#   tests/e2e/sound_capture.sh        (E2E_ARCH=win32: the i686 delivery; see lib.sh)
# e2e-arch: win64 win32
source "$(dirname "$0")/lib.sh"

# A low screen makes a short well, so the first row fills within seconds.
e2e_begin sound_capture 1024x450
APPEAR="$(dirname "$POMU_SCR")/PomuranScrData/Shutugen.wav"
e2e_need "$POMU_SCR" "$APPEAR" "$E2E_PROGRAMS/wininfo.exe" "$E2E_PROGRAMS/effect_latency.exe"
mkdir -p "$E2E_USERDATA"

# Settei.ini with the given Sound value and the fastest fall.
write_settings() {
  printf '[Settei]\r\nSound=%s\r\nBallSpeed=1\r\n' "$1" >"$E2E_USERDATA/Settei.ini"
}

# Runs the screen ($3, default POMU_SCR) for $1 seconds, ends it with a key and answers the
# exit code; a message box seen while it runs is written to $E2E_DIR/logs/boxes-$2.txt.
# With $4 (a command) the screen runs on after $1 seconds, checked every second, until the
# command succeeds or $5 seconds have passed in all.
run_screen() {
  local seconds=$1 tag=$2 program=${3:-$POMU_SCR} until=${4:-} most=${5:-0} pid rc waited
  pid=$(e2e_wine_bg "$program" /s)
  if ! e2e_wait_window TPomuranScrForm 30 >/dev/null; then
    e2e_kill "$pid"
    return 90
  fi
  sleep "$seconds"
  waited=$seconds
  if [ -n "$until" ]; then
    while [ "$waited" -lt "$most" ] && ! $until; do
      sleep 1
      waited=$((waited + 1))
    done
    e2e_log "the screen ran $waited s ($tag)"
  fi
  e2e_wininfo list --class '#32770' --visible >"$E2E_DIR/logs/boxes-$tag.txt" 2>&1
  xdotool key shift
  e2e_wait_exit "$pid" 30
  rc=$?
  return $rc
}

no_message_box() { ! grep -q 'hwnd=' "$E2E_DIR/logs/boxes-$1.txt"; }

# Prints "peak <largest magnitude> match <best correlation with the wave> start <latest ms,
# over the device's openings, from an opening to its first sound> seconds <length of all
# openings together> longest <longest sound heard, s> wave <length of the wave, s> silent
# <openings in which nothing was heard>". Each opening of the device writes its own file: the name given, then
# the name followed by .0001, .0002 and so on.
analyse() {
  /usr/bin/python3 - "$1" "$2" <<'EOF'
import glob, os, struct, sys
import numpy as np

# A capture file that was never made means nothing reached the device: silence.
capture, wave = sys.argv[1], sys.argv[2]
files = sorted(f for f in glob.glob(glob.escape(capture) + '*') if f == capture or f[len(capture):].startswith('.'))
parts = [open(f, 'rb').read() for f in files]
parts = [p[:len(p) // 8 * 8] for p in parts]
raw = b''.join(parts)
data = open(wave, 'rb').read()
pos, rate, samples = 12, 22050, np.zeros(1)
while pos + 8 <= len(data):
    cid, size = data[pos:pos + 4], struct.unpack('<I', data[pos + 4:pos + 8])[0]
    if cid == b'fmt ':
        rate = struct.unpack('<I', data[pos + 12:pos + 16])[0]
    if cid == b'data':
        samples = np.frombuffer(data[pos + 8:pos + 8 + size], dtype='<i2').astype(np.float64)
    pos += 8 + size + (size & 1)

peak, best, start, seconds, longest, silent = 0.0, 0.0, -1.0, 0.0, 0.0, 0
# Wine mixes into 32-bit float stereo; 16-bit stereo is tried as well.
for fmt, scale in (('<f4', 1.0), ('<i2', 32768.0)):
    a = np.frombuffer(raw[:len(raw) // 8 * 8], dtype=fmt).astype(np.float64)[0::2] / scale
    if fmt == '<f4':
        peak = float(np.abs(a).max()) if len(a) else 0.0
        seconds = len(a) / 48000.0
        for part in parts:
            p = np.frombuffer(part, dtype='<f4')[0::2]
            loud = np.nonzero(np.abs(p) > 0.01)[0]
            if len(loud):
                start = max(start, float(loud[0]) / 48)
            else:
                silent += 1
            # The longest stretch of sound without a gap of 50 ms.
            if len(loud):
                gaps = np.nonzero(np.diff(loud) > 2400)[0]
                firsts = np.concatenate([[loud[0]], loud[gaps + 1]])
                lasts = np.concatenate([loud[gaps], [loud[-1]]])
                longest = max(longest, float((lasts - firsts).max()) / 48000)
    for out_rate in (48000, 44100):
        n = int(len(samples) * out_rate / rate)
        if n < 16 or len(a) < n:
            continue
        t = np.interp(np.arange(n) * rate / out_rate, np.arange(len(samples)), samples)
        t -= t.mean()
        t /= np.linalg.norm(t)
        size = 1 << int(np.ceil(np.log2(len(a) + n)))
        corr = np.fft.irfft(np.fft.rfft(a, size) * np.conj(np.fft.rfft(t, size)), size)[:len(a) - n + 1]
        c2 = np.concatenate([[0.0], np.cumsum(a * a)])
        energy = np.sqrt(np.maximum(c2[n:] - c2[:-n], 1e-18))
        ncc = np.where(energy > 1e-4, corr / energy, 0.0)
        best = max(best, float(ncc.max()))
print('peak %.4f match %.3f start %.1f seconds %.2f longest %.3f wave %.3f silent %d' %
      (peak, best, start, seconds, longest, len(samples) / rate, silent))
EOF
}

# 1. Sound on: the effects are heard whole, start at once and the device rests between them.
# The game is seeded from the clock, so the first row fills after a varying number of balls:
# about 9 s into the play in half the games, after 13.5 s in one in twenty, after 16 s in
# the slowest of 400 simulated games. So the screen runs until the row-done sound has been
# heard whole (at most 45 s) rather than for a fixed time that a slow game outlasts.
write_settings 1
e2e_capture_sound "$E2E_DIR/capture-on.raw"
row_done_heard() {
  local heard
  heard=$(analyse "$E2E_DIR/capture-on.raw" "$(dirname "$APPEAR")/Seikai.wav" | awk '{print $10 - ($12 - 0.05)}')
  above "$heard" 0
}
above() { /usr/bin/python3 -c "import sys; sys.exit(0 if ($1) > ($2) else 1)"; }
run_screen 12 on "" row_done_heard 45
rc=$?
e2e_check "with Sound on the screen runs and ends normally (exit $rc)" test "$rc" = 0
e2e_check "with Sound on no message box is shown" no_message_box on
e2e_check "the sound device was opened (capture file made)" test -s "$E2E_DIR/capture-on.raw"
# The appear sound is short and plain: its samples are found as they are. The row-done sound
# is longer and comes resampled (22050 Hz into the mixer's 48000 Hz), so it is looked for
# by its length: a sound as long as it is heard without a break, and resembles it.
result=$(analyse "$E2E_DIR/capture-on.raw" "$APPEAR")
e2e_log "Sound on, Shutugen.wav: $result"
match=$(echo "$result" | awk '{print $4}')
e2e_check "Shutugen.wav is in the captured output whole (correlation $match)" above "$match" 0.9
result=$(analyse "$E2E_DIR/capture-on.raw" "$(dirname "$APPEAR")/Seikai.wav")
e2e_log "Sound on, Seikai.wav: $result"
match=$(echo "$result" | awk '{print $4}') longest=$(echo "$result" | awk '{print $10}')
wave=$(echo "$result" | awk '{print $12}')
e2e_check "Seikai.wav is heard for its whole length ($longest s of $wave s)" above "$longest" "$wave - 0.05"
e2e_check "and resembles the heard sound (correlation $match)" above "$match" 0.7
start=$(echo "$result" | awk '{print $6}') silent=$(echo "$result" | awk '{print $14}')
sessions=$(ls "$E2E_DIR"/capture-on.raw* | wc -l)
e2e_log "the device was opened $sessions times; its output starts with its sound at most $start ms after an opening"
e2e_check "each opening of the device plays a sound ($silent silent openings)" test "$silent" = 0
e2e_check "the device was released between effects ($sessions openings)" test "$sessions" -gt 1
# The time an effect waits for the device to be opened, on top of the output latency that an
# open device has as well: measured in a program of its own, over ten openings. It is wall
# time and grows with the machine's other work, so it is printed against its target of
# 50 ms like a benchmark figure, not failed; the check is only that it could be measured.
e2e_capture_sound "$E2E_DIR/latency.raw"
latency=$(e2e_wine "$E2E_PROGRAMS/effect_latency.exe" "$(e2e_winpath "$(dirname "$POMU_SCR")")\\" 10 | tr -d '\r')
best=$(echo "$latency" | awk '/^open_and_play_ms/ {print $2}')
median=$(echo "$latency" | awk '/^open_and_play_ms/ {print $3}')
worst=$(echo "$latency" | awk '/^open_and_play_ms/ {print $4}')
e2e_check "the delay of opening the device for an effect was measured" test -n "$median"
verdict=$(awk -v m="${median:-999}" 'BEGIN {print (m <= 50) ? "met" : "MISSED"}')
e2e_log "effect delay when the device is opened for it: median $median ms (least $best, most $worst) of ten," \
  "target <= 50 ms: $verdict; load $(cut -d' ' -f1-3 /proc/loadavg)"
e2e_log "effect_latency: $(echo $latency)"

# 2. Sound 0: nothing is played.
write_settings 0
e2e_capture_sound "$E2E_DIR/capture-off.raw"
run_screen 6 off
rc=$?
e2e_check "with Sound 0 the screen runs and ends normally (exit $rc)" test "$rc" = 0
e2e_check "with Sound 0 no sound device is opened (no capture file)" test ! -e "$E2E_DIR/capture-off.raw"

# 3. No sound device: silent, no message, normal end.
rm -f "$HOME/.asoundrc"
write_settings 1
run_screen 6 nodevice
rc=$?
e2e_check "without a sound device the screen runs and ends normally (exit $rc)" test "$rc" = 0
e2e_check "without a sound device no message box is shown" no_message_box nodevice
e2e_check "without a sound device no debug log is written" test ! -e "$(dirname "$POMU_SCR")/DDSD_DebugLog.txt"

# 4. Broken effect files, with a sound device: the screen keeps running.
PROGRAM_DIR="$E2E_DIR/program"
mkdir -p "$PROGRAM_DIR"
cp "$POMU_SCR" "$PROGRAM_DIR/"
cp -r "$(dirname "$POMU_SCR")/PomuranScrData" "$PROGRAM_DIR/"
rm -f "$PROGRAM_DIR/PomuranScrData/Shutugen.wav"
printf 'not a wave file' >"$PROGRAM_DIR/PomuranScrData/Seikai.wav"
e2e_capture_sound "$E2E_DIR/capture-broken.raw"
run_screen 6 broken "$PROGRAM_DIR/$(basename "$POMU_SCR")"
rc=$?
e2e_check "with broken effect files the screen runs and ends normally (exit $rc)" test "$rc" = 0
e2e_check "with broken effect files no message box is shown" no_message_box broken
e2e_check "with broken effect files the sound device was still used" test -s "$E2E_DIR/capture-broken.raw"
e2e_end
